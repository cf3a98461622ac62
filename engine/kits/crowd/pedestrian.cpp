#include "engine/kits/crowd/pedestrian.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

// A walker that cannot route (off the mesh, no path, agent off) tries again
// this often rather than every frame: a city holds many of them.
constexpr float kRetrySeconds = 0.25f;
// Below this speed the animator shows standing.
constexpr float kWalkingSpeed = 0.1f;

float flat_distance(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    d.y = 0;
    return d.length();
}

}  // namespace

Vec3 Pedestrian::goal() const {
    const PedestrianPath* p = path.get();
    if (!p || target_ < 0 || target_ >= p->count()) return transform().position();
    const float half = std::max(p->width, 0.0f) * 0.5f * std::clamp(spread, 0.0f, 1.0f);
    return p->point(target_) + p->side(target_) * (lane_ * half);
}

NavAgent* Pedestrian::agent() const { return agent_.get(); }

void Pedestrian::awake() {
    NavAgent* a = get_component<NavAgent>();
    if (!a) a = game_object().add_component<NavAgent>();
    agent_ = a;
    animator_ = get_component<Animator>();
}

void Pedestrian::start() {
    // Drawn once, in start order, so a seeded world gives every walker the
    // same pace and lane on every run; after awake, so code that adds a
    // walker can still set its speed range.
    Random& rnd = world().random();
    walk_speed_ = rnd.range(std::min(min_speed, max_speed), std::max(min_speed, max_speed));
    lane_ = rnd.range(-1.0f, 1.0f);
    if (!animator_) animator_ = get_component<Animator>();
}

void Pedestrian::on_enable() {
    needs_route_ = true;
    routed_ = false;
    finished_ = false;
    idle_left_ = 0;
    retry_left_ = 0;
}

void Pedestrian::on_disable() {
    show_walk(0);
    routed_ = false;
    NavAgent* a = agent_.get();
    // Skipped while the world tears the object down, and off the mesh, where
    // the agent could not take the commands anyway.
    if (!a || game_object().is_destroyed() || !a->is_active_and_enabled()) return;
    if (!world().find_system<NavSystem>() || !a->is_on_nav_mesh()) return;
    // Warping onto the spot drops the path and the speed at once: a civilian
    // who is hit stops dead instead of braking over the next steps.
    a->warp(a->transform().position() - Vec3{0, a->base_offset, 0});
    a->set_is_stopped(true);
}

bool Pedestrian::head_for(int index) {
    NavAgent* a = agent_.get();
    target_ = index;
    routed_ = false;
    if (!a->is_on_nav_mesh()) return false;
    if (a->is_stopped()) a->set_is_stopped(false);
    a->speed = walk_speed_;
    if (!a->set_destination(goal())) return false;
    aim_ = a->destination();
    routed_ = true;
    return true;
}

void Pedestrian::arrive() {
    ++reached_;
    PedestrianPath* p = path.get();
    const int next = p->next(target_, direction_);
    if (next < 0) {
        finished_ = true;
        routed_ = false;
        agent_->reset_path();
        return;
    }
    target_ = next;
    routed_ = false;
    if (idle_chance > 0 && world().random().value() < idle_chance) {
        idle_left_ = world().random().range(std::min(min_idle, max_idle), std::max(min_idle, max_idle));
        if (idle_left_ > 0) {
            agent_->reset_path();
            return;
        }
    }
    // On failure the next frames retry the same waypoint.
    if (!head_for(target_)) retry_left_ = kRetrySeconds;
}

void Pedestrian::update() {
    NavAgent* a = agent_.get();
    PedestrianPath* p = path.get();
    if (!a || !a->is_active_and_enabled() || finished_) {
        show_walk(0);
        return;
    }
    if (!p || p->count() == 0) {
        // The route is gone (its block unloaded): stand, and start over from
        // the nearest waypoint of whatever path comes next.
        if (routed_ && a->is_on_nav_mesh()) a->reset_path();
        routed_ = false;
        needs_route_ = true;
        show_walk(0);
        return;
    }
    const float dt = static_cast<float>(world().time().delta);

    if (idle_left_ > 0) {
        show_walk(0);
        idle_left_ -= dt;
        if (idle_left_ > 0) return;
        idle_left_ = 0;
        if (!head_for(target_)) retry_left_ = kRetrySeconds;
        return;
    }

    if (retry_left_ > 0) {
        retry_left_ -= dt;
        show_walk(0);
        return;
    }

    if (needs_route_) {
        // From the nearest waypoint on: where the walker starts, and where it
        // picks up again after being switched off and moved about.
        const int nearest = p->nearest(transform().position());
        direction_ = reverse ? -1 : 1;
        if (!head_for(nearest)) {
            retry_left_ = kRetrySeconds;
            show_walk(0);
            return;
        }
        needs_route_ = false;
    } else if (!routed_) {
        if (!head_for(target_)) {
            retry_left_ = kRetrySeconds;
            show_walk(0);
            return;
        }
    }

    show_walk(a->velocity().length());
    const Vec3 here = transform().position();
    if (flat_distance(here, aim_) <= reach_distance) {
        arrive();
        return;
    }
    if (a->path_pending() || a->has_path()) return;
    if (a->path_status() != NavPathStatus::Invalid) {
        // The agent ended its path short of the aim (a partial path, a
        // reach distance tighter than it stops): as near as it gets.
        arrive();
        return;
    }
    // The agent lost its path (switched off and on by the game, warped, the
    // mesh rebaked): route to the same waypoint again.
    if (!head_for(target_)) retry_left_ = kRetrySeconds;
}

void Pedestrian::show_walk(float speed) {
    if (speed_parameter.empty()) return;
    Animator* anim = animator_.get();
    if (!anim) return;
    const Value v = anim->param(speed_parameter);
    switch (v.kind()) {
        case Value::Kind::Float:
            anim->set_float(speed_parameter, speed);
            break;
        case Value::Kind::Bool:
            anim->set_bool(speed_parameter, speed > kWalkingSpeed);
            break;
        default:
            break;  // no such parameter: the walker has an animator for other things
    }
}

void Pedestrian::reflect(TypeBuilder<Pedestrian>& t) {
    t.field("path", &Pedestrian::path);
    t.field("min_speed", &Pedestrian::min_speed);
    t.field("max_speed", &Pedestrian::max_speed);
    t.field("reach_distance", &Pedestrian::reach_distance);
    t.field("spread", &Pedestrian::spread);
    t.field("idle_chance", &Pedestrian::idle_chance);
    t.field("min_idle", &Pedestrian::min_idle);
    t.field("max_idle", &Pedestrian::max_idle);
    t.field("reverse", &Pedestrian::reverse);
    t.field("speed_parameter", &Pedestrian::speed_parameter);
    t.property<int>("target_index", [](const Pedestrian& p) { return p.target_index(); });
    t.property<float>("walk_speed", [](const Pedestrian& p) { return p.walk_speed(); });
    t.property<bool>("is_idle", [](const Pedestrian& p) { return p.is_idle(); });
    t.property<bool>("finished", [](const Pedestrian& p) { return p.finished(); });
    t.property<int>("waypoints_reached", [](const Pedestrian& p) { return p.waypoints_reached(); });
}

}  // namespace engine
