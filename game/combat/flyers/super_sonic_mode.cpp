/*
 * Pushes its own body forward on each update until the timed destroy set in start removes it.
 * Trigger and collision contacts both end in hit(), which damages an enemy or wrecks a car.
 */
#include "game/combat/flyers/super_sonic_mode.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/shatter/mesh_explosion.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "game/city/destroy_vehicle.hpp"
#include "game/city/prop_util.hpp"
#include "game/combat/enemies/enemy_controller.hpp"

namespace game {

void SuperSonicMode::start() { world().destroy(game_object(), kLifetime); }

void SuperSonicMode::update() {
    auto* body = get_component<engine::RigidBody>();
    if (!body) return;
    const float dt = static_cast<float>(world().time().delta);
    // Scaling by dt keeps the push independent of frame rate: a 0.02 s frame adds an impulse of 4,
    // and a full second adds up to 200.
    body->add_force(transform().forward() * (kThrust * dt), engine::ForceMode::Impulse);
}

void SuperSonicMode::on_trigger_enter(engine::Collider& other) { hit(other.game_object()); }

void SuperSonicMode::on_collision_enter(const engine::Collision& c) {
    if (c.game_object) hit(*c.game_object);
}

// An enemy is handled first and returns, so it never reaches the car branch or its points.
void SuperSonicMode::hit(engine::GameObject& body) {
    if (auto* enemy = body.get_component<Enemy_Controller>()) {
        enemy->Damage(kDamage);
        return;
    }
    auto* car = body.get_component<destroyVehicle>();
    if (!car || car->_canthit) return;
    engine::log_info("Hitting car and damaging");
    // Set before _update() so that the call runs with the hit already marked.
    car->_yesHit = true;
    car->_update();
    engine::explode(body);
    // Paid only while the level's target is still open.
    city::pay_points(kVehiclePoints, false);
}

void SuperSonicMode::reflect(engine::TypeBuilder<SuperSonicMode>&) {}

}  // namespace game
