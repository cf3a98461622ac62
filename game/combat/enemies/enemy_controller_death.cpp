// Damage and the death path: health and health bar, the hit reaction, and at
// zero the one death that pays the director, counts the kill for the mode,
// tells the spawners and removes the body.
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/shatter/mesh_explosion.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/ui/image.hpp"
#include "game/combat/enemies/enemy_controller.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/keys.hpp"
#include "game/state/registered.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

namespace {

// The spawners and the drone controller, reached by their registered names.
constexpr const char* kEnemySpawner = "EnemySpawner";
constexpr const char* kRampageSpawner = "RampageModeSpawner";
constexpr const char* kDroneController = "DRONEScONTROLLER";

bool present(std::string_view type, std::string_view static_name) { return registered(type, static_name) != nullptr; }

// Stricter than `present`: a spawner whose object is switched off in the hierarchy counts as
// absent, so no death is raised on its account.
bool present_and_active(std::string_view type) {
    engine::Component* c = registered(type, "instance");
    return c && c->game_object().active_in_hierarchy();
}

// Reads the spawner's counter, adds one and writes it back. When the field does not come back as a
// number, nothing is written.
void add_to_killed_enemies() {
    const engine::Value v = registered_field(kEnemySpawner, "instance", "killedEnemies");
    if (!v.is_number()) return;
    const int killed = static_cast<int>(v.as_number());
    set_registered_field(kEnemySpawner, "instance", "killedEnemies", engine::Value(killed + 1));
}

// Falls back to -1, which matches none of the missions tested in `Died`, so an unreadable mission
// number counts no kill there.
int current_mission() {
    const engine::Value v = registered_field("MissionHandler", "OpenWorldInstance", "MissionNo");
    return v.is_number() ? static_cast<int>(v.as_number()) : -1;
}

void count_kill() {
    if (mycontroller* d = mycontroller::instance.get()) d->EnemyKilled(1);
}

}  // namespace

// Each hit costs a tenth of `D` plus a flat 2.5, so even `D` = 0 hurts. With `D` = 50 a hit takes
// 7.5: starting from 100, the thirteenth leaves 2.5 and the fourteenth reaches -5 and kills.
void Enemy_Controller::Damage(float D) {
    // The body is already on its way out; later hits change nothing.
    if (DiedOnce) return;
    Health -= D / 10 + 2.5f;
    if (is_soldier() && Health_Bar) Health_Bar->set_fill_amount(Health / 100);
    if (Health > 0) {
        if (!is_soldier()) return;
        Stop_All_Anims();
        if (!react) {
            set_trigger("Hit");
            // Only a reaction that runs may claim `react`: its end is what
            // clears it again.
            if (active()) {
                react = true;
                start_own(React(), "React");
            }
        }
        return;
    }
    // Set before `Died` runs, so a hit that arrives during the death handling returns at the top.
    DiedOnce = true;
    Died();
}

void Enemy_Controller::Died() {
    const Mode mode = steps::mode();
    if (mode == Mode::OpenWorld) {
        const int mission = current_mission();
        // Missions 4 and 9 count everything but drones, 6 and 7 only drones: in mission 6 a dying
        // soldier adds nothing here.
        if (((mission == 4 || mission == 9) && !isDrone) || ((mission == 6 || mission == 7) && isDrone)) count_kill();
    }
    // An overshoot such as -5 becomes 0, and a direct call to `Died` also makes the `Health <= 0`
    // tests in the firing code hold.
    Health = 0;

    if (is_soldier()) {
        if (E_Nav) E_Nav->set_enabled(false);
        // Stopped before the death flags are set: a pending `React` or `RandomAnim` would
        // otherwise turn `isShooting` back on and disturb the death animation.
        stop_sequences();
        Stop_All_Anims();
        set_integer("Death_No", world().random().range_inclusive(0, 5));
        set_bool("Death", true);

        // One raise per present spawner: both listen to the same event.
        if (present_and_active(kEnemySpawner)) enemyDeath.raise(id);
        if (present_and_active(kRampageSpawner)) enemyDeath.raise(id);

        if (mode == Mode::RhinoAttack) {
            if (death) return;
            death = true;
            // In this mode the kill goes to the spawner's counter and the stored total, and no
            // score is paid.
            add_to_killed_enemies();
            steps::write_int(*this, keys::kKilledEnemies, steps::read_int(*this, keys::kKilledEnemies) + 1);
            remove_from_registered_list(kEnemySpawner, "instance", "enemyList", game_object());
        } else {
            pay_score();
            remove_from_registered_list(kRampageSpawner, "instance", "enemyList", game_object());
            if (mode == Mode::CityDestruction) count_kill();
        }
    }

    if (auto* box = game_object().get_component_in_children<engine::BoxCollider>()) box->set_enabled(false);

    // `Death` guards the sound and the removal for every kind of enemy, so a repeated call to
    // `Died` does not run them again.
    if (Death) return;
    if (auto* audio = get_component<engine::AudioSource>(); audio && death_sound) audio->play_one_shot(death_sound);

    if (is_soldier())
        remove_soldier();
    else if (isDrone)
        remove_drone();
    else
        remove_passive_target();
    Death = true;
}

void Enemy_Controller::remove_soldier() {
    // The main rhino lies a while before it goes.
    const bool main_rhino = id == 9;
    if (main_rhino) {
        set_integer("Death_No", world().random().range_inclusive(0, 5));
        set_bool("Death", true);
    }
    spawn_flash(true);
    play_death_vo();
    engine::explode(game_object());
    // Destruction is delayed, 5 seconds for id 9 and 0.1 otherwise, so the head's collider is
    // switched off below to keep it from being struck while the body lingers.
    world().destroy(game_object(), main_rhino ? 5.0 : 0.1);
    if (Head)
        if (auto* sphere = Head->get_component<engine::SphereCollider>()) sphere->set_enabled(false);
}

void Enemy_Controller::remove_drone() {
    if (present(kDroneController, "DroneInstance")) DroneDeath.raise(id);
    if (present(kEnemySpawner, "instance")) {
        add_to_killed_enemies();
        steps::write_int(*this, keys::kKilledEnemies, steps::read_int(*this, keys::kKilledEnemies) + 1);
    }
    pay_score();
    if (!isDragon) {
        spawn_flash(false);
        engine::explode(game_object());
        remove_from_registered_list(kDroneController, "DroneInstance", "dronesList", game_object());
        world().destroy(game_object(), 0.1);
        play_death_vo();
        return;
    }
    play_death_vo();
    spawn_flash(false);
    if (mycontroller::instance) {
        play_death_vo();
        count_kill();
    }
    // Destroyed with or without a director: a dead dragon must not linger.
    world().destroy(game_object(), 0.1);
}

void Enemy_Controller::remove_passive_target() {
    spawn_flash(false);
    // The first matching flag wins. A `bUILGING` target stays 4 seconds, which leaves time for its
    // `Down` animation; the others go almost at once.
    if (bUILGING) {
        if (auto* anim = get_component<engine::Animator>()) anim->set_trigger("Down");
        world().destroy(game_object(), 4.0);
    } else if (isDragon1 || isgorilla) {
        world().destroy(game_object(), 0.1);
    } else {
        engine::explode(game_object());
        world().destroy(game_object(), 0.001);
    }
    if (mycontroller::instance) {
        play_death_vo();
        pay_score();
        count_kill();
    }
}

void Enemy_Controller::spawn_flash(bool body_rotation) {
    if (!flash) return;
    const engine::Vec3 at = transform().position();
    if (body_rotation) {
        world().instantiate(*flash.get(), at, transform().rotation());
    } else if (engine::GameObject* f = world().instantiate(*flash.get())) {
        // The template's own rotation, at the body.
        f->transform().set_position(at);
    }
}

// The sequence is started on the director, not on this enemy, so destroying the body a moment
// later does not cut it off.
void Enemy_Controller::play_death_vo() {
    if (mycontroller* d = mycontroller::instance.get()) d->start_sequence("PlayDeathVo");
}

// `ScoreShow` gets only this enemy's points, not the running total: for 100 points it is passed
// 100, then `score` grows by 100. Without a director nothing is paid.
void Enemy_Controller::pay_score() {
    mycontroller* d = mycontroller::instance.get();
    if (!d) return;
    d->ScoreShow(points);
    d->score += points;
}

}  // namespace game
