/*
 * Passes an agent's movement commands and queries on to the world's NavSystem, which answers for
 * its path, velocity and place on the mesh. Enabling the component announces it to that system and
 * disabling withdraws it. In between, nav_slot_ guards the calls: while it is negative, commands
 * do nothing or return false and queries give neutral values without reaching the system.
 */
#include "engine/nav/nav_agent.hpp"

#include "engine/core/world.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

NavSystem& NavAgent::nav() const { return world().system<NavSystem>(); }

void NavAgent::on_enable() { nav().agent_added(*this); }

void NavAgent::on_disable() {
    // Leaving the crowd is what stops a disabled agent; its path is gone
    // when it comes back, as after any re-placement on the mesh.
    if (NavSystem* n = world().find_system<NavSystem>()) n->agent_removed(*this);
}

bool NavAgent::is_on_nav_mesh() const { return nav_slot_ >= 0 && nav().agent_on_mesh(*this); }

bool NavAgent::set_destination(Vec3 target) { return nav_slot_ >= 0 && nav().agent_set_destination(*this, target); }

// Without a slot the agent's own position stands in, so a caller measuring the way to the
// destination gets zero.
Vec3 NavAgent::destination() const { return nav_slot_ >= 0 ? nav().agent_destination(*this) : transform().position(); }

void NavAgent::set_is_stopped(bool on) {
    // The flag changes only when the system accepts the command; a refused call leaves the earlier
    // value in place.
    if (nav_slot_ >= 0 && nav().agent_can_command(*this, "is_stopped")) stopped_ = on;
}

void NavAgent::reset_path() {
    if (nav_slot_ >= 0) nav().agent_reset_path(*this);
}

bool NavAgent::warp(Vec3 position) { return nav_slot_ >= 0 && nav().agent_warp(*this, position); }

Vec3 NavAgent::velocity() const { return nav_slot_ >= 0 ? nav().agent_velocity(*this) : Vec3{}; }

// A 0 can also mean that the agent has no slot, so arrival checks need has_path() or
// is_on_nav_mesh() beside it.
float NavAgent::remaining_distance() const { return nav_slot_ >= 0 ? nav().agent_remaining_distance(*this) : 0.0f; }

bool NavAgent::has_path() const { return nav_slot_ >= 0 && nav().agent_has_path(*this); }

bool NavAgent::path_pending() const { return nav_slot_ >= 0 && nav().agent_path_pending(*this); }

NavPathStatus NavAgent::path_status() const {
    return nav_slot_ >= 0 ? nav().agent_path_status(*this) : NavPathStatus::Invalid;
}

void NavAgent::reflect(TypeBuilder<NavAgent>& t) {
    t.field("speed", &NavAgent::speed);
    t.field("acceleration", &NavAgent::acceleration);
    t.field("angular_speed", &NavAgent::angular_speed);
    t.field("stopping_distance", &NavAgent::stopping_distance);
    t.field("radius", &NavAgent::radius);
    t.field("height", &NavAgent::height);
    t.field("base_offset", &NavAgent::base_offset);
    t.field("update_rotation", &NavAgent::update_rotation);
    t.field("area_mask", &NavAgent::area_mask);
    t.field("avoidance_quality", &NavAgent::avoidance_quality);
    t.property<bool>(
        "is_stopped", [](const NavAgent& a) { return a.is_stopped(); },
        [](NavAgent& a, bool on) { a.set_is_stopped(on); });
    // Writes go through set_destination() and keep its slot check, but its bool result is dropped
    // here, so a refused target is not reported to whoever sets the property.
    t.property<Vec3>(
        "destination", [](const NavAgent& a) { return a.destination(); },
        [](NavAgent& a, Vec3 v) { a.set_destination(v); });
    t.property<bool>("is_on_nav_mesh", [](const NavAgent& a) { return a.is_on_nav_mesh(); });
    t.property<bool>("has_path", [](const NavAgent& a) { return a.has_path(); });
    t.property<bool>("path_pending", [](const NavAgent& a) { return a.path_pending(); });
    t.property<float>("remaining_distance", [](const NavAgent& a) { return a.remaining_distance(); });
    t.property<Vec3>("velocity", [](const NavAgent& a) { return a.velocity(); });
    t.op("ResetPath", &NavAgent::reset_path);
}

}  // namespace engine
