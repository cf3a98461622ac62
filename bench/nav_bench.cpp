// Navigation on a city-sized mesh: 1 km x 1 km of ground cut by a grid of
// 20 m streets into 80 m blocks, each block four buildings with alleys
// between them.
//
// BM_NavAgents_Ours: one World::step with 200 NavAgents walking the streets
// (each picks a new destination when it gets there). BM_NavAgents_Baseline:
// the same 200 agents with the same settings in a DetourCrowd driven
// directly on the same mesh — the least any agent layer on this library can
// cost; the difference is ours (transform sync, arrival, rotation, the frame).
// Target: Ours within 1.5x of the baseline, and under 2 ms a frame.
// BM_NavBake_City: baking the whole city, from scratch and from the tile
// cache (a scene loaded again). BM_NavPath_City: one path query
// between random street points (the mission path line asks one per physics
// step).
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_mesh_source.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/nav/nav_tile_cache.hpp"
#include "engine/nav/nav_types.hpp"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kAgents = 200;
constexpr float kCity = 1000.0f;
constexpr float kPitch = 100.0f;  // street centre to street centre
constexpr float kStreet = 20.0f;
constexpr float kAlley = 6.0f;

void build_city(World& w) {
    GameObject& ground = w.create_object("Ground");
    // Streets run along every grid line, the outer ones too.
    ground.transform().set_position({kCity * 0.5f, 0, kCity * 0.5f});
    auto* g = ground.add_component<NavMeshSource>();
    g->shape = "plane";
    g->size = {kCity + kStreet, 0, kCity + kStreet};
    const int blocks = static_cast<int>(kCity / kPitch);
    const float block = kPitch - kStreet;
    const float house = (block - kAlley) * 0.5f;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> height(8.0f, 60.0f);
    for (int bz = 0; bz < blocks; ++bz)
        for (int bx = 0; bx < blocks; ++bx)
            for (int q = 0; q < 4; ++q) {
                const float x0 = bx * kPitch + kStreet * 0.5f + (q & 1) * (house + kAlley);
                const float z0 = bz * kPitch + kStreet * 0.5f + (q >> 1) * (house + kAlley);
                const float h = height(rng);
                GameObject& b = w.create_object("Building");
                b.transform().set_position({x0 + house * 0.5f, h * 0.5f, z0 + house * 0.5f});
                auto* s = b.add_component<NavMeshSource>();
                s->size = {house, h, house};
                s->walkable = false;
            }
}

// A point on a street: along a random grid line, a random distance in.
Vec3 street_point(std::mt19937& rng) {
    std::uniform_int_distribution<int> line(0, static_cast<int>(kCity / kPitch));
    std::uniform_real_distribution<float> along(kStreet, kCity - kStreet);
    std::uniform_real_distribution<float> across(-kStreet * 0.3f, kStreet * 0.3f);
    const float c = line(rng) * kPitch + across(rng);
    return (rng() & 1) ? Vec3{c, 0, along(rng)} : Vec3{along(rng), 0, c};
}

// Destinations a few blocks away, as a chasing or wandering agent has.
Vec3 nearby_street_point(std::mt19937& rng, Vec3 from) {
    for (;;) {
        Vec3 p = street_point(rng);
        if (std::abs(p.x - from.x) < 250 && std::abs(p.z - from.z) < 250) return p;
    }
}

struct City {
    World world;
    std::vector<NavAgent*> agents;
    std::mt19937 rng{11};
    City() {
        register_nav_types();
        build_city(world);
        world.system<NavSystem>().bake();
    }
    void add_agents() {
        for (int i = 0; i < kAgents; ++i) {
            GameObject& g = world.create_object("Agent" + std::to_string(i));
            g.transform().set_position(street_point(rng));
            agents.push_back(g.add_component<NavAgent>());
        }
        world.step(kFrame);
        for (NavAgent* a : agents) a->set_destination(nearby_street_point(rng, a->transform().position()));
    }
};

void BM_NavAgents_Ours(benchmark::State& state) {
    City city;
    city.add_agents();
    // Past the first planning burst, into steady walking.
    for (int i = 0; i < 120; ++i) city.world.step(kFrame);
    int arrivals = 0;
    for (auto _ : state) {
        city.world.step(kFrame);
        for (NavAgent* a : city.agents)
            if (!a->has_path() && !a->path_pending()) {
                a->set_destination(nearby_street_point(city.rng, a->transform().position()));
                ++arrivals;
            }
    }
    int moving = 0;
    for (NavAgent* a : city.agents) moving += a->velocity().length() > 0.5f ? 1 : 0;
    if (moving < kAgents / 2) state.SkipWithError("most agents are not walking");
    state.counters["arrivals"] = arrivals;
    state.SetItemsProcessed(state.iterations() * kAgents);
}
BENCHMARK(BM_NavAgents_Ours)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_NavAgents_Baseline(benchmark::State& state) {
    City city;
    auto* mesh = static_cast<dtNavMesh*>(city.world.system<NavSystem>().native_mesh());
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(256, 0.5f, mesh);
    // The avoidance level our agents use by default (quality 3).
    dtObstacleAvoidanceParams op = *crowd->getObstacleAvoidanceParams(0);
    op.velBias = 0.5f;
    op.adaptiveDivs = 7;
    op.adaptiveRings = 2;
    op.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(2, &op);
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 2;
    const dtNavMeshQuery* q = crowd->getNavMeshQuery();
    const dtQueryFilter* f = crowd->getFilter(0);
    const float ext[3] = {2, 4, 2};
    auto snap = [&](Vec3 v, dtPolyRef& ref, float* out) {
        float pos[3] = {v.x, v.y, v.z};
        q->findNearestPoly(pos, ext, f, &ref, out);
    };
    std::vector<Vec3> at(kAgents);
    for (int i = 0; i < kAgents; ++i) {
        dtPolyRef ref = 0;
        float pt[3];
        snap(street_point(city.rng), ref, pt);
        crowd->addAgent(pt, &p);
        at[i] = {pt[0], pt[1], pt[2]};
    }
    auto retarget = [&](int i) {
        const dtCrowdAgent* ag = crowd->getAgent(i);
        dtPolyRef ref = 0;
        float pt[3];
        snap(nearby_street_point(city.rng, {ag->npos[0], ag->npos[1], ag->npos[2]}), ref, pt);
        if (ref) crowd->requestMoveTarget(i, ref, pt);
    };
    for (int i = 0; i < kAgents; ++i) retarget(i);
    for (int i = 0; i < 120; ++i) crowd->update(static_cast<float>(kFrame), nullptr);
    int arrivals = 0;
    for (auto _ : state) {
        crowd->update(static_cast<float>(kFrame), nullptr);
        // The same arrival rule as ours: at the end of the path, a new one.
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
            float d = 0, prev[3] = {ag->npos[0], ag->npos[1], ag->npos[2]};
            for (int c = 0; c < ag->ncorners; ++c) {
                const float* v = &ag->cornerVerts[c * 3];
                d += std::sqrt((v[0] - prev[0]) * (v[0] - prev[0]) + (v[2] - prev[2]) * (v[2] - prev[2]));
                prev[0] = v[0];
                prev[2] = v[2];
            }
            const bool end = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
            if (end && d < 0.05f) {
                retarget(i);
                ++arrivals;
            }
        }
        benchmark::ClobberMemory();
    }
    int moving = 0;
    for (int i = 0; i < kAgents; ++i) {
        const float* v = crowd->getAgent(i)->vel;
        moving += std::sqrt(v[0] * v[0] + v[2] * v[2]) > 0.5f ? 1 : 0;
    }
    dtFreeCrowd(crowd);
    if (moving < kAgents / 2) state.SkipWithError("most agents are not walking");
    state.counters["arrivals"] = arrivals;
    state.SetItemsProcessed(state.iterations() * kAgents);
}
BENCHMARK(BM_NavAgents_Baseline)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// Arg 0: every tile built from scratch; 1: the tiles are in the tile cache
// (the same scene loaded again); 2: the tiles are only in the disk cache
// (a later run of the same content: hashing, reading and linking).
void BM_NavBake_City(benchmark::State& state) {
    register_nav_types();
    World world;
    build_city(world);
    auto& nav = world.system<NavSystem>();
    const int mode = static_cast<int>(state.range(0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mechcity-bench-nav-" + std::to_string(::getpid()));
    if (mode == 2) NavTileCache::shared().set_disk(std::make_shared<NavDiskCache>(folder));
    NavTileCache::shared().clear();
    if (mode != 0) nav.rebake_all();
    NavMeshStats s;
    for (auto _ : state) {
        if (mode != 1) NavTileCache::shared().clear();
        nav.rebake_all();
        s = nav.stats();
    }
    if (mode == 2) {
        if (NavTileCache::shared().disk()->counts().loaded < s.tiles) state.SkipWithError("tiles were not read back");
        NavTileCache::shared().set_disk(nullptr);
        std::filesystem::remove_all(folder);
    }
    state.counters["tiles"] = s.tiles;
    state.counters["polygons"] = s.polygons;
}
BENCHMARK(BM_NavBake_City)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_NavPath_City(benchmark::State& state) {
    City city;
    auto& nav = city.world.system<NavSystem>();
    NavPath path;
    std::vector<std::pair<Vec3, Vec3>> pairs;
    for (int i = 0; i < 64; ++i) pairs.emplace_back(street_point(city.rng), street_point(city.rng));
    std::size_t i = 0;
    int complete = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[i++ % pairs.size()];
        complete += nav.calculate_path(a, b, kNavAllAreas, path) ? 1 : 0;
    }
    if (complete != static_cast<int>(state.iterations())) state.SkipWithError("a street path was not found");
}
BENCHMARK(BM_NavPath_City)->Unit(benchmark::kMicrosecond);

}  // namespace
