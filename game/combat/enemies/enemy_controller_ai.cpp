// The enemy's decisions: the attack decision at its one-second tick, the
// fire/reload cycle, the patrol loop, alert and position change, and the
// drone's salvo.
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_area.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/enemies/enemy_controller.hpp"
#include "game/state/registered.hpp"

namespace game {

namespace {

bool spawner_active(std::string_view type) {
    engine::Component* c = registered(type, "instance");
    return c && c->game_object().active_in_hierarchy();
}

}  // namespace

double Enemy_Controller::salvo_delay(int drone_id) {
    switch (drone_id) {
        case 0: return 11;
        case 1: return 9;
        case 2: return 7;
        default: return -1;
    }
}

bool Enemy_Controller::drone_slot(int drone_id, engine::Vec3& offset) {
    switch (drone_id) {
        case 0: offset = {-30, 2, -30}; return true;
        case 1: offset = {0, 2, -30}; return true;
        case 2: offset = {30, 2, -30}; return true;
        default: return false;
    }
}

void Enemy_Controller::AttackPlayer() {
    refresh_player();
    if (!Player || randomAnimCheck) return;

    // Beyond the leash a soldier waits, and is put away while a spawner can
    // bring it back; the decision still goes on below.
    if (distance(transform().position(), Player->transform().position()) > range2 && !isDrone) {
        if (is_soldier()) {
            stop_agent(1);
            Stop_All_Anims();
            set_bool("Idle", true);
        }
        if (spawner_active("EnemySpawner") || spawner_active("RampageModeSpawner")) game_object().set_active(false);
    }
    if (!Player) return;

    const engine::Vec3 target = Player->transform().position();
    const float d = distance(transform().position(), target);
    if (d > range && is_soldier()) {
        if (E_Nav && E_Nav->is_on_nav_mesh()) {
            E_Nav->set_destination(target);
            E_Nav->set_is_stopped(false);
        }
        set_bool("Idle", false);
        set_bool("Run", true);
        set_bool("Fire", false);
        if (!isMac && E_Nav) {
            auto& rnd = world().random();
            E_Nav->speed = rnd.range(1.0f, 2.0f);
            E_Nav->acceleration = rnd.range(1.0f, 2.0f);
        }
    }
    if (d < range) {
        if (is_soldier()) stop_agent(2);
        if (Health <= 0 || !isShooting) return;
        if (is_soldier()) {
            if (get_bool("Fire")) {
                begin_reload(true);
            } else {
                set_bool("Run", false);
                start_own(FIREE(), "FIREE");
                set_bool("Idle", false);
            }
            face_player();
        } else if (isDrone) {
            face_player();
            start_own(Shoot(), "Shoot");
        }
    }
}

void Enemy_Controller::begin_reload(bool sidestep) {
    isShooting = false;
    set_bool("Idle", false);
    set_bool("Fire", false);
    set_bool("Run", false);
    set_bool("Reload", true);
    start_own(RandomAnim(), "RandomAnim");
    if (sidestep && MovingEnemy) {
        set_trigger(right ? "Right" : "Left");
        right = !right;
    }
}

void Enemy_Controller::shootPlayer() {
    if (!Player || randomAnimCheck || Health <= 0 || !isShooting) return;
    if (is_soldier()) {
        if (get_bool("Fire")) {
            begin_reload(false);
        } else {
            set_bool("Run", false);
            set_bool("Fire", true);
            set_bool("Idle", false);
        }
        face_player();
    } else if (isDrone) {
        face_player();
        start_own(Shoot(), "Shoot");
    }
}

void Enemy_Controller::Shoot_Weapon() {
    if (!cacShoot) return;
    if (Bullet && Aim_Point) {
        engine::GameObject* b =
            world().instantiate(*Bullet.get(), Aim_Point->transform().position(), transform().rotation());
        if (b)
            if (auto* body = b->get_component<engine::RigidBody>())
                body->add_force(transform().forward() * kBulletImpulse, engine::ForceMode::Impulse);
    }
    if (auto* audio = get_component<engine::AudioSource>(); audio && Fire_Sound) audio->play_one_shot(Fire_Sound);
}

engine::Sequence Enemy_Controller::FIREE() {
    co_await engine::seconds(world().random().range(0.0f, kMaxFireDelay));
    set_bool("Fire", true);
}

engine::Sequence Enemy_Controller::RandomAnim() {
    randomAnimCheck = true;
    co_await engine::seconds(kReloadPause);
    Stop_All_Anims();
    randomAnimCheck = false;
    isShooting = true;
}

engine::Sequence Enemy_Controller::React() {
    co_await engine::seconds(kHitReaction);
    randomAnimCheck = false;
    isShooting = true;
    react = false;
    AttackPlayer();
}

// The walk itself moves the soldier only through its animation. Each round
// ends by starting the next while the enemy is active; a running sequence
// always is, so one loop does the same.
engine::Sequence Enemy_Controller::Movement() {
    for (;;) {
        Stop_All_Anims();
        set_bool("Walk", true);
        co_await engine::seconds(Walk_Time);
        Stop_All_Anims();
        set_bool("Idle", true);
        co_await engine::seconds(Movement_T);
        transform().rotate(engine::Vec3::up(), 180, engine::Space::World);
        co_await engine::seconds(1);
    }
}

void Enemy_Controller::Alert_Enemy() {
    refresh_player();
    stop_sequences();
    Stop_All_Anims();
    Alert = true;
    set_integer("AlertNo", world().random().range_inclusive(0, 2));
    set_trigger("Alert");
    if (Player && active()) start_own(Alert_Postion_Change(), "Alert_Postion_Change");
}

// Nothing here arms the fire/reload cycle again: it stays off until a hit
// reaction or a reload pause ends.
engine::Sequence Enemy_Controller::Alert_Postion_Change() {
    auto& rnd = world().random();
    isShooting = false;
    Change_P_T = static_cast<float>(rnd.range_inclusive(5, 9));
    engine::log_info(" Changing Position here");
    if (Player) {
        engine::Vec3 spot = Player->transform().position();
        spot.z += static_cast<float>(rnd.range_inclusive(-50, 49));
        const engine::NavHit hit =
            world().system<engine::NavSystem>().sample_position(spot, 5, engine::nav_area_mask("Walkable"));
        Stop_All_Anims();
        set_bool("Run", true);
        // No mesh near the spot: the soldier stays where it is.
        if (hit.found) {
            const float step = 50 * static_cast<float>(world().time().delta);
            transform().set_position(engine::move_towards(transform().position(), hit.position, step));
        }
    }
    co_await engine::seconds(Change_P_T);
}

void Enemy_Controller::Stop_Enemies() {
    if (!Alert) return;
    Alert = false;
    stop_sequences();
    Stop_All_Anims();
    refresh_player();
    if (E_B == E_Behave::Walk && active()) start_own(Movement(), "Movement");
    Movement_T = world().random().range(2.0f, 4.0f);
}

// Every tick in range starts another salvo; the first to finish fires both
// launchers and ends all of them, so a drone fires about once per delay.
engine::Sequence Enemy_Controller::Shoot() {
    const double delay = salvo_delay(id);
    if (delay < 0) {
        stop_sequence("Shoot");
        co_return;
    }
    co_await engine::seconds(delay);
    if (weapon) weapon->launch_weapon();
    if (weapon1) weapon1->launch_weapon();
    stop_sequence("Shoot");
}

}  // namespace game
