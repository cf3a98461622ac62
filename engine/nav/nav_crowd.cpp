// The Detour crowd that moves the agents: its set-up, the agents' settings
// and filters, putting agents on the mesh and sending them to a target.
#include <DetourCommon.h>

#include <algorithm>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system_impl.hpp"

namespace engine {

using namespace nav_detail;

namespace {

// The crowd's avoidance levels, coarse to fine (the sampling pattern of the
// adaptive velocity search).
void setup_avoidance(dtCrowd& crowd) {
    // setObstacleAvoidanceParams copies p, so one struct is edited step by step and each level
    // inherits from the one before it. Divisions, rings and depth come out as 5/2/1, 5/2/2, 7/2/3
    // and 7/3/3 for levels 0 to 3.
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    crowd.setObstacleAvoidanceParams(0, &p);
    p.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(1, &p);
    p.adaptiveDivs = 7;
    p.adaptiveDepth = 3;
    crowd.setObstacleAvoidanceParams(2, &p);
    p.adaptiveRings = 3;
    crowd.setObstacleAvoidanceParams(3, &p);
}

}  // namespace

// Finds the slot that already holds this mask or claims the next one, so agents with equal masks
// share a filter. Before there is a crowd only the mask is stored; refresh_filters writes the
// filter itself once ensure_crowd has made one.
int NavSystem::Impl::filter_slot(int mask) {
    for (int i = 0; i < filters_used; ++i)
        if (filter_masks[i] == mask) return i;
    if (filters_used < DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        filter_masks[filters_used] = mask;
        if (crowd) apply_filter(*crowd->getEditableFilter(filters_used), mask);
        return filters_used++;
    }
    if (!filter_overflow_warned) {
        filter_overflow_warned = true;
        log_warning("More than 16 different agent area masks; the extra agents use every area");
    }
    return 0;
}

void NavSystem::Impl::refresh_filters() {
    if (!crowd) return;
    for (int i = 0; i < filters_used; ++i) apply_filter(*crowd->getEditableFilter(i), filter_masks[i]);
    filter_revision = nav_area_revision();
}

// Turns the agent's settings into values the crowd can take: a speed of -3 becomes 0 and a radius
// of 0 becomes 0.01. It is not a pure read, since filter_slot may claim a slot for a mask not met
// before.
AppliedParams NavSystem::Impl::wanted_params(const NavAgent& a, bool near_end) {
    AppliedParams p;
    p.near_end = near_end;
    p.speed = std::max(0.0f, a.speed);
    p.acceleration = std::max(0.0f, a.acceleration);
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.filter = filter_slot(a.area_mask);
    p.quality = std::clamp(a.avoidance_quality, 0, 4);
    p.stopped = a.is_stopped();
    return p;
}

dtCrowdAgentParams NavSystem::Impl::crowd_params(const AppliedParams& p) {
    dtCrowdAgentParams c{};
    c.radius = p.radius;
    c.height = p.height;
    c.maxAcceleration = p.acceleration;
    // A stopped agent keeps its path and brakes at its acceleration.
    c.maxSpeed = p.stopped ? 0.0f : p.speed;
    c.collisionQueryRange = p.radius * 12.0f;
    c.pathOptimizationRange = p.radius * 30.0f;
    c.separationWeight = 2.0f;
    c.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Avoidance steers around the mesh edges too; on the last stretch it
    // would keep the agent off an end point that lies near an edge.
    if (p.quality > 0 && !p.stopped && !p.near_end) {
        // Quality 1 to 4 picks levels 0 to 3 from setup_avoidance; quality 0 leaves the flag off,
        // so the type is not used.
        c.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        c.obstacleAvoidanceType = static_cast<unsigned char>(p.quality - 1);
    }
    c.queryFilterType = static_cast<unsigned char>(std::max(0, p.filter));
    return c;
}

// Only forgets the index and does not call removeAgent, because ensure_crowd uses it when the
// whole crowd is about to be replaced.
void NavSystem::Impl::unplace(AgentRecord& r) {
    r.crowd = -1;
    r.needs_placement = true;
    placement_due = true;
}

void NavSystem::Impl::ensure_crowd() {
    if (!mesh) return;
    if (crowd && live_agents <= crowd_capacity && std::max(settings.agent_radius, radius_seen) <= crowd_radius) return;
    // The crowd is made for the radii there are now, not for one that has
    // since gone.
    float max_radius = settings.agent_radius;
    for (const auto& r : agents)
        if (r.agent) max_radius = std::max(max_radius, r.agent->radius);
    radius_seen = max_radius;
    if (crowd && live_agents <= crowd_capacity && max_radius <= crowd_radius) return;
    int capacity = 64;
    while (capacity < live_agents) capacity *= 2;
    // Indices belong to the old crowd and mean nothing in the new one, so every live agent is
    // marked for ensure_ready to place again. If init then fails, the marks stay and the next
    // ensure_ready tries once more.
    for (auto& r : agents)
        if (r.agent) unplace(r);
    crowd.reset(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, max_radius, mesh.get())) {
        log_error("Navigation crowd could not be created");
        crowd.reset();
        crowd_capacity = 0;
        return;
    }
    crowd_capacity = capacity;
    crowd_radius = max_radius;
    setup_avoidance(*crowd);
    refresh_filters();
    for (auto& r : agents) r.applied = AppliedParams{};
}

dtCrowdAgent* NavSystem::Impl::crowd_agent(const AgentRecord& r) const {
    if (!crowd || r.crowd < 0) return nullptr;
    return crowd->getEditableAgent(r.crowd);
}

// Half sizes of the search box: an agent of radius 0.8 and height 1.8 searches 1.6 to each side
// and 2 up and down.
Vec3 NavSystem::Impl::placement_extents(const NavAgent& a) const {
    const float h = std::max(1.0f, a.radius * 2.0f);
    return {h, std::max(2.0f, a.height), h};
}

void NavSystem::Impl::remove_from_crowd(AgentRecord& r) {
    if (crowd && r.crowd >= 0) crowd->removeAgent(r.crowd);
    r.crowd = -1;
}

// Snaps the agent to the nearest mesh point and adds it to the crowd afresh. The placement mark is
// cleared first, so an agent with no mesh nearby is not searched for again until something marks
// it.
bool NavSystem::Impl::place(AgentRecord& r, std::optional<Vec3> at) {
    r.needs_placement = false;
    NavAgent& a = *r.agent;
    const Vec3 offset{0, a.base_offset, 0};
    const Vec3 from = at ? *at : a.transform().position() - offset;
    Vec3 pt;
    AppliedParams p = wanted_params(a, false);
    const dtQueryFilter* f = crowd ? crowd->getFilter(p.filter) : nullptr;
    dtPolyRef ref = f ? nearest(from, placement_extents(a), *f, pt) : 0;
    if (!ref) {
        if (at) return false;  // a failed warp leaves the agent where it was
        remove_from_crowd(r);
        r.last_position = a.transform().position();
        return false;
    }
    // The old slot is given up before addAgent asks for one, so a full crowd can still take back
    // its own agent.
    remove_from_crowd(r);
    dtCrowdAgentParams cp = crowd_params(p);
    float pos[3] = {pt.x, pt.y, pt.z};
    const int idx = crowd->addAgent(pos, &cp);
    if (idx < 0) {
        r.last_position = a.transform().position();
        return false;
    }
    r.crowd = idx;
    r.applied = p;
    r.warned = false;
    a.transform().set_position(pt + offset);
    r.last_position = a.transform().position();
    if (r.active && !request(r, r.requested)) {
        // Its destination is gone from the mesh (rebaked without it).
        r.active = false;
        r.status = NavPathStatus::Invalid;
        r.end_point = pt;
    }
    return true;
}

// The record changes only after the crowd has accepted the target, so a false return leaves the
// earlier destination in place. The path is worked out in later crowd updates; the status set here
// comes from comparing mesh components.
bool NavSystem::Impl::request(AgentRecord& r, Vec3 target) {
    dtCrowdAgent* ag = crowd_agent(r);
    if (!ag) return false;
    const dtQueryFilter& f = *crowd->getFilter(ag->params.queryFilterType);
    Vec3 pt;
    const Vec3 ext = placement_extents(*r.agent);
    dtPolyRef ref = nearest(
        target,
        {std::max(ext.x, query_extents.x), std::max(ext.y, query_extents.y), std::max(ext.z, query_extents.z)}, f,
        pt);
    // Far above or beside the mesh (a target on a roof): aim for the
    // mesh below or beside it.
    if (!ref) ref = nearest(target, query_extents * 5.0f, f, pt);
    if (!ref) return false;
    if (!crowd->requestMoveTarget(r.crowd, ref, &pt.x)) return false;
    r.has_destination = true;
    r.active = true;
    r.requested = target;
    r.target = pt;
    r.request_origin = to_vec(ag->npos);
    r.near_end = false;
    r.best_left = std::numeric_limits<float>::infinity();
    r.stall = 0;
    r.status = component_of(ag->corridor.getFirstPoly()) == component_of(ref) ? NavPathStatus::Complete
                                                                              : NavPathStatus::Partial;
    return true;
}

// Dropping the target leaves the current velocity as it was, so the velocities are zeroed too;
// otherwise the agent would glide on past the point where it was halted.
void NavSystem::Impl::halt(AgentRecord& r, dtCrowdAgent& ag, NavPathStatus status, Vec3 end) {
    crowd->resetMoveTarget(r.crowd);
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    r.active = false;
    r.status = status;
    r.end_point = end;
}

void NavSystem::Impl::revalidate_agents() {
    if (!crowd) return;
    for (AgentRecord& r : agents) {
        dtCrowdAgent* ag = crowd_agent(r);
        if (!ag) continue;
        const dtQueryFilter* f = crowd->getFilter(ag->params.queryFilterType);
        // A reference into a removed tile fails this test, as does a polygon that the agent's
        // filter now excludes. place also renews an active request.
        if (!query->isValidPolyRef(ag->corridor.getFirstPoly(), f)) {
            place(r);
        } else if (r.active) {
            // The path may run through rebuilt tiles.
            request(r, r.requested);
        }
    }
}

// The order matters: the crowd needs the mesh, and placing needs a crowd with current filters. An
// early return before the placing leaves placement_due set, so the agents are placed on a later
// call.
void NavSystem::Impl::ensure_ready() {
    ensure_mesh();
    if (!mesh) return;
    ensure_crowd();
    if (!crowd) return;
    if (filter_revision != nav_area_revision()) refresh_filters();
    if (!placement_due) return;
    placement_due = false;
    for (AgentRecord& r : agents)
        if (r.agent && r.needs_placement) place(r);
}

}  // namespace engine
