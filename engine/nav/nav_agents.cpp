// The agents the crowd moves: their records, the per-frame exchange between
// their transforms and the crowd (arriving, stalling, replanning), and
// NavAgent's calls.
#include <algorithm>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system_impl.hpp"

namespace engine {

using namespace nav_detail;

namespace {

// An agent counts as arrived this close to the end even with a stopping
// distance of 0: the crowd slows down near the end and would otherwise creep
// toward it for ever.
constexpr float kArriveEpsilon = 0.05f;
// A transform farther than this from where navigation last put it was moved
// by someone else.
constexpr float kMovedEpsilon = 1e-3f;
// Moved this far since its path was planned, an agent at the end of a partial
// path plans again (the path was cut short, not blocked).
constexpr float kReplanProgress = 1.0f;
// An agent this close to the end (in radii) that gains nothing for
// kStallSeconds has arrived: near walls or other agents the crowd's steering
// can hold it a little short of the exact point for ever.
constexpr float kStallRadii = 1.0f;
constexpr float kStallSeconds = 0.5f;
constexpr float kStallGain = 0.01f;

}  // namespace

AgentRecord* NavSystem::Impl::record(const NavAgent& a) {
    if (a.nav_slot_ < 0 || a.nav_slot_ >= static_cast<int>(agents.size())) return nullptr;
    AgentRecord& r = agents[a.nav_slot_];
    return r.agent == &a ? &r : nullptr;
}

AgentRecord* NavSystem::Impl::on_mesh(const NavAgent& a) {
    AgentRecord* r = record(a);
    if (!r) return nullptr;
    ensure_ready();
    return crowd_agent(*r) ? r : nullptr;
}

AgentRecord* NavSystem::Impl::command(const NavAgent& a, const char* what) {
    if (AgentRecord* r = on_mesh(a)) return r;
    AgentRecord* r = record(a);
    if (r && !r->warned) {
        r->warned = true;
        log_warning(std::string("NavAgent on \"") + a.game_object().name() + "\": " + what +
                    " skipped: the agent is not on the navigation mesh");
    }
    return nullptr;
}

void NavSystem::Impl::sync(AgentRecord& r) {
    NavAgent& a = *r.agent;
    const Vec3 now = a.transform().position();
    const bool moved = distance(now, r.last_position) > kMovedEpsilon;
    if (r.crowd < 0) {
        if (moved) place(r);
        return;
    }
    if (moved) {
        // Set by game code: the agent goes where its object was put.
        place(r);
        if (r.crowd < 0) return;
    }
    AppliedParams p = wanted_params(a, r.active && r.near_end);
    if (!(p == r.applied)) {
        dtCrowdAgentParams cp = crowd_params(p);
        crowd->updateAgentParameters(r.crowd, &cp);
        r.applied = p;
    }
}

void NavSystem::Impl::follow(AgentRecord& r, float dt) {
    dtCrowdAgent* ag = crowd_agent(r);
    NavAgent& a = *r.agent;
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // Its ground went away under it (a rebuilt tile).
        remove_from_crowd(r);
        r.last_position = a.transform().position();
        return;
    }
    const Vec3 pos = to_vec(ag->npos);
    a.transform().set_position(pos + Vec3{0, a.base_offset, 0});
    r.last_position = a.transform().position();

    if (a.update_rotation && dt > 0) {
        Vec3 flat{ag->vel[0], 0, ag->vel[2]};
        if (flat.sqr_length() > 1e-4f) {
            Quat want = Quat::look_rotation(flat);
            a.transform().set_rotation(rotate_towards(a.transform().rotation(), want, a.angular_speed * dt));
        }
    }

    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED && r.active) {
        halt(r, *ag, NavPathStatus::Invalid, to_vec(ag->npos));
        return;
    }
    if (!r.active || ag->targetState != DT_CROWDAGENT_TARGET_VALID || a.is_stopped()) return;
    const bool complete = ag->corridor.getLastPoly() == ag->targetRef;
    // Distance through the corners the crowd is steering by: exact when
    // they reach the end, otherwise a lower bound.
    float near = 0;
    Vec3 prev = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 c = to_vec(&ag->cornerVerts[i * 3]);
        near += distance(prev, c);
        prev = c;
    }
    const bool reaches_end = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (ag->ncorners == 0) near = distance(pos, to_vec(ag->corridor.getTarget()));
    r.near_end = reaches_end && near <= a.radius * 2.0f;
    const float threshold = std::max(a.stopping_distance, kArriveEpsilon);
    const float stall_reach = std::max(threshold, a.radius * kStallRadii);
    if (near > stall_reach) return;
    if (!reaches_end)
        near = straight_length(pos, to_vec(ag->corridor.getTarget()), ag->corridor.getPath(),
                               ag->corridor.getPathCount());
    if (near > stall_reach) return;
    if (near > threshold) {
        if (near < r.best_left - kStallGain) {
            r.best_left = near;
            r.stall = 0;
            return;
        }
        r.stall += dt;
        if (r.stall < kStallSeconds) return;
    }
    if (complete) {
        halt(r, *ag, NavPathStatus::Complete, r.target);
        return;
    }
    // The end of a partial path. When the target lies on ground joined to
    // this and the agent got somewhere, the path was only cut short: plan
    // on. Otherwise this is as near as it gets.
    const bool joined = component_of(ag->corridor.getFirstPoly()) == component_of(ag->targetRef);
    if (joined && distance(pos, r.request_origin) > kReplanProgress) {
        request(r, r.requested);
        return;
    }
    halt(r, *ag, NavPathStatus::Partial, to_vec(ag->corridor.getTarget()));
}

void NavSystem::Impl::update_agents() {
    if (live_agents == 0) return;
    float max_radius = 0;
    for (const auto& r : agents)
        if (r.agent) max_radius = std::max(max_radius, r.agent->radius);
    radius_seen = max_radius;
    ensure_ready();
    if (!crowd) return;
    const float dt = static_cast<float>(world.time().delta);
    for (auto& r : agents)
        if (r.agent) sync(r);
    if (dt > 0) crowd->update(dt, nullptr);
    for (auto& r : agents)
        if (r.agent && r.crowd >= 0) follow(r, dt);
}

void NavSystem::Impl::add_agent(NavAgent& a) {
    if (record(a)) return;
    int slot;
    if (!free_slots.empty()) {
        slot = free_slots.back();
        free_slots.pop_back();
    } else {
        slot = static_cast<int>(agents.size());
        agents.emplace_back();
    }
    agents[slot] = AgentRecord{};
    agents[slot].agent = &a;
    agents[slot].last_position = a.transform().position();
    a.nav_slot_ = slot;
    ++live_agents;
    placement_due = true;
    radius_seen = std::max(radius_seen, a.radius);
}

void NavSystem::Impl::remove_agent(NavAgent& a) {
    AgentRecord* r = record(a);
    if (!r) return;
    remove_from_crowd(*r);
    *r = AgentRecord{};
    free_slots.push_back(a.nav_slot_);
    a.nav_slot_ = -1;
    --live_agents;
}

// ---------------------------------------------------------------- NavSystem

void NavSystem::agent_added(NavAgent& a) { impl_->add_agent(a); }

void NavSystem::agent_removed(NavAgent& a) { impl_->remove_agent(a); }

bool NavSystem::agent_on_mesh(const NavAgent& a) { return impl_->on_mesh(a) != nullptr; }

bool NavSystem::agent_set_destination(NavAgent& a, Vec3 target) {
    AgentRecord* r = impl_->command(a, "set_destination");
    return r && impl_->request(*r, target);
}

Vec3 NavSystem::agent_destination(const NavAgent& a) {
    AgentRecord* r = impl_->record(a);
    return r && r->has_destination ? r->target : a.transform().position();
}

bool NavSystem::agent_can_command(const NavAgent& a, const char* what) { return impl_->command(a, what) != nullptr; }

void NavSystem::agent_reset_path(NavAgent& a) {
    AgentRecord* r = impl_->command(a, "reset_path");
    if (!r) return;
    impl_->crowd->resetMoveTarget(r->crowd);
    r->has_destination = false;
    r->active = false;
    r->status = NavPathStatus::Invalid;
}

bool NavSystem::agent_warp(NavAgent& a, Vec3 position) {
    Impl& m = *impl_;
    AgentRecord* r = m.record(a);
    if (!r) return false;
    m.ensure_ready();
    if (!m.crowd) return false;
    const bool was_active = r->active;
    r->active = false;
    if (!m.place(*r, position)) {
        r->active = was_active;
        return false;
    }
    r->has_destination = false;
    r->status = NavPathStatus::Invalid;
    return true;
}

Vec3 NavSystem::agent_velocity(const NavAgent& a) {
    const AgentRecord* r = impl_->record(a);
    const dtCrowdAgent* ag = r ? impl_->crowd_agent(*r) : nullptr;
    return ag ? to_vec(ag->vel) : Vec3{};
}

float NavSystem::agent_remaining_distance(const NavAgent& a) {
    Impl& m = *impl_;
    AgentRecord* r = m.command(a, "remaining_distance");
    if (!r) return 0;
    const dtCrowdAgent* ag = m.crowd_agent(*r);
    if (r->active) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID)
            return m.straight_length(to_vec(ag->npos), to_vec(ag->corridor.getTarget()), ag->corridor.getPath(),
                                     ag->corridor.getPathCount());
        if (ag->targetState != DT_CROWDAGENT_TARGET_FAILED) return std::numeric_limits<float>::infinity();
        return 0;
    }
    if (r->has_destination) return distance(to_vec(ag->npos), r->end_point);
    return 0;
}

bool NavSystem::agent_has_path(const NavAgent& a) {
    const AgentRecord* r = impl_->record(a);
    const dtCrowdAgent* ag = r ? impl_->crowd_agent(*r) : nullptr;
    return ag && r->active && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavSystem::agent_path_pending(const NavAgent& a) {
    const AgentRecord* r = impl_->record(a);
    const dtCrowdAgent* ag = r ? impl_->crowd_agent(*r) : nullptr;
    if (!ag || !r->active) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavPathStatus NavSystem::agent_path_status(const NavAgent& a) {
    const AgentRecord* r = impl_->record(a);
    if (!r) return NavPathStatus::Invalid;
    const dtCrowdAgent* ag = impl_->crowd_agent(*r);
    if (ag && r->active && ag->targetState == DT_CROWDAGENT_TARGET_VALID)
        return ag->corridor.getLastPoly() == ag->targetRef ? NavPathStatus::Complete : NavPathStatus::Partial;
    return r->status;
}

}  // namespace engine
