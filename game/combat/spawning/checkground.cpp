/*
 * Hands a falling body over to navigation when it touches an object tagged "Default": its rigid
 * body is destroyed, then its agent is enabled, and either may be missing.
 */
#include "game/combat/spawning/checkground.hpp"

#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"

namespace game {

void checkground::on_collision_enter(const engine::Collision& c) {
    if (!c.game_object || !c.game_object->compare_tag("Default")) return;
    if (auto* body = get_component<engine::RigidBody>()) world().destroy(*body);
    if (auto* agent = get_component<engine::NavAgent>()) agent->set_enabled(true);
}

}  // namespace game
