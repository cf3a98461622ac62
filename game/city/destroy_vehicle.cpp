/*
 * Counts hits on a car in memory and, on the breaking call, replaces it with a wreck and an
 * optional explosion before destroying it. All the work happens inside one _update call, with
 * take_hit as the gate. The car itself goes last, because the steps before it still read its
 * transform and components.
 */
#include "game/city/destroy_vehicle.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "game/city/prop_util.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

// Overwrites whatever the reflected field held, so the count starts at zero for each new car.
void destroyVehicle::awake() { counter = 0; }

void destroyVehicle::_update() {
    // Both Counted and Ignored end the call here; only Breaks goes on to the wreck.
    if (city::take_hit(_yesHit, _canthit, counter, total) != city::Hit::Breaks) return;
    // The body stops answering to physics, so the wreck takes its place.
    if (auto* body = get_component<engine::RigidBody>()) {
        body->use_gravity = false;
        body->is_kinematic = true;
    }
    const engine::Vec3 at = transform().position();
    const engine::Quat turn = transform().rotation();
    if (destroyedCar) world().instantiate(*destroyedCar.get(), at, turn);
    if (auto* collider = get_component<engine::Collider>()) collider->set_enabled(false);
    // The explosion needs both its template and parPos; it takes its place from parPos but its
    // rotation from the car.
    if (_particleSystem && parPos) world().instantiate(*_particleSystem.get(), parPos->position(), turn);
    play(mycontroller::CarBlasting);
    // The kill flag makes pay_points report one enemy killed as well, unless the score target is
    // already met.
    city::pay_points(kPoints, true);
    world().destroy(game_object());
}

void destroyVehicle::_destroy() { world().destroy(game_object()); }

void destroyVehicle::LevelCompleted() {
    world().set_time_scale(0);
    if (mycontroller* d = mycontroller::instance.get()) set_active(d->missionCompleted, true);
    engine::log_info(std::to_string(read_int(*this, keys::kLevelChallenge)) + "LevelID");
}

void destroyVehicle::reflect(engine::TypeBuilder<destroyVehicle>& t) {
    t.field("_yesHit", &destroyVehicle::_yesHit);
    t.field("_canthit", &destroyVehicle::_canthit);
    t.field("counter", &destroyVehicle::counter);
    t.field("total", &destroyVehicle::total);
    t.field("destroyedCar", &destroyVehicle::destroyedCar);
    t.field("_particleSystem", &destroyVehicle::_particleSystem);
    t.field("parPos", &destroyVehicle::parPos);
    t.op("_update", &destroyVehicle::_update);
    t.op("_destroy", &destroyVehicle::_destroy);
    t.op("LevelCompleted", &destroyVehicle::LevelCompleted);
}

}  // namespace game
