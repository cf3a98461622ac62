/*
 * Keeps the car's health and leads from damage to the failure screen. Damage lowers `health` and
 * calls Died at zero; Died runs the blast once and schedules _failed, which asks the director
 * whether the loss counts before it changes the screen. The HUD bars only follow `health`, copied
 * to them on each update.
 */
#include "game/combat/health/car_health.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/shatter/mesh_explosion.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/slider.hpp"
#include "game/combat/health/damage_util.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/level_id.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

engine::Ref<CarHealth> CarHealth::instance;

namespace {

// Gives null for an unset object as well as for one without a Slider; the callers skip nulls, so
// either bar may be missing.
engine::Slider* slider_on(const engine::Ref<engine::GameObject>& o) {
    return o ? o->get_component<engine::Slider>() : nullptr;
}

}  // namespace

void CarHealth::awake() { instance = this; }

// `health` must hold its full value by now, because later changes do not move the bars' maximum.
void CarHealth::start() {
    // The bars run from empty to the health the car starts with.
    for (auto* s : {slider_on(carSlider), slider_on(carSlider2)})
        if (s) s->set_max_value(health);
}

void CarHealth::update() {
    for (auto* s : {slider_on(carSlider), slider_on(carSlider2)})
        if (s) s->set_value(health);
}

// From 100, hits of 30 and 80 leave 70 and then -10, and the second one kills. Health is not
// clamped, so it can stay below zero.
void CarHealth::Damage(float D) {
    health -= D;
    if (health <= 0) Died();
}

void CarHealth::Died() {
    if (died_) return;
    died_ = true;
    // Without a LevelID no enemies are stood down, but the blast and the failure still follow.
    if (LevelID::instance) {
        // City destruction keeps its crowd of enemies: they are its targets.
        const Mode mode = steps::mode();
        // The spawner name depends on the mode: RhinoAttack uses its own, and modes other than
        // CityDestruction share the rampage one.
        if (mode == Mode::RhinoAttack)
            combat::deactivate_enemies_of("EnemySpawner");
        else if (mode != Mode::CityDestruction)
            combat::deactivate_enemies_of("RampageModeSpawner");
    }
    if (car) engine::explode(*car);
    if (muzzle) world().instantiate(*muzzle.get(), transform().position(), transform().rotation());
    steps::play(mycontroller::_lvlfailedSnd);
    invoke("_failed", kFailedDelay);
    engine::log_info("Health is zero");
}

void CarHealth::_failed() {
    // With no director the loss cannot be refused: the volume still drops and the panel still
    // opens.
    mycontroller* director = mycontroller::instance.get();
    // A car lost after the win fails nothing: the victory screens play on, with their sound.
    if (director && !director->lose(mycontroller::LossCause::CarDestroyed)) return;
    engine::audio::set_global_volume(0);
    if (director) {
        steps::set_audio_enabled(director->bgMusic, false);
        steps::play(director->_levelfailedSnd);
        // Hides whichever form is in play: the car if it is active in the scene, otherwise the
        // robot.
        if (steps::active_in_hierarchy(director->_mycar))
            steps::set_active(director->_mycar, false);
        else
            steps::set_active(director->_myrobot, false);
    }
    if (engine::GameObject* panel = mycontroller::_lvlFailed.get()) {
        // A panel under an inactive parent stays hidden even when active itself, so the parent is
        // switched on too.
        if (engine::Transform* parent = panel->transform().parent()) parent->game_object().set_active(true);
        panel->set_active(true);
    }
    if (director) steps::set_active(director->miniMap, false);
}

void CarHealth::reflect(engine::TypeBuilder<CarHealth>& t) {
    t.field("health", &CarHealth::health);
    t.field("car", &CarHealth::car);
    t.field("muzzle", &CarHealth::muzzle);
    t.field("carSlider", &CarHealth::carSlider);
    t.field("carSlider2", &CarHealth::carSlider2);
    t.property<bool>("died", [](const CarHealth& c) { return c.has_died(); });
    t.op("Damage", &CarHealth::Damage);
    t.op("Died", &CarHealth::Died);
    t.op("_failed", &CarHealth::_failed);
    t.static_ref("instance", &CarHealth::instance);
}

}  // namespace game
