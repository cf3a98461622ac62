// Per-frame dispatch of update(), next to a hand-written loop making the same
// virtual call over a contiguous array. Target: a World::step with 10,000
// enabled behaviours costs at most 1.5x the bare loop, and behaviours that
// are disabled or on inactive objects cost nothing per frame (a step with
// 20,000 of them costs about what an empty world's step costs).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/reflect/registry.hpp"

namespace {

constexpr int kBehaviours = 10'000;
constexpr double kFrame = 1.0 / 60.0;

// The least a behaviour can do in update(): bump a member, so the call cannot
// be dropped and its effect can be checked.
class BenchTicker : public engine::Behaviour {
public:
    int ticks = 0;
    void update() override { ++ticks; }
};

void register_types() {
    // The engine's own types first, so BenchTicker finds Behaviour as its base.
    engine::register_engine_types();
    engine::registry().add<BenchTicker, engine::Behaviour>("BenchTicker");
}

// Each behaviour on its own object, the way a scene holds them.
std::vector<BenchTicker*> add_tickers(engine::World& world, int count, const char* prefix) {
    std::vector<BenchTicker*> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::GameObject& g = world.create_object(prefix + std::to_string(i));
        out.push_back(g.add_component<BenchTicker>());
    }
    return out;
}

void BM_Dispatch_Ours(benchmark::State& state) {
    register_types();
    engine::World world;
    std::vector<BenchTicker*> tickers = add_tickers(world, kBehaviours, "Ticker");
    world.step(kFrame);  // runs start() and puts them on the update list
    const int before = tickers.front()->ticks;
    for (auto _ : state) {
        world.step(kFrame);
        benchmark::ClobberMemory();
    }
    const auto frames = static_cast<int>(state.iterations());
    if (tickers.front()->ticks - before != frames || tickers.back()->ticks - before != frames)
        state.SkipWithError("not every behaviour was updated once a frame");
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_Dispatch_Ours)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Dispatch_Baseline(benchmark::State& state) {
    // The same objects, called through the same base class, from a plain array.
    std::vector<std::unique_ptr<engine::Behaviour>> behaviours;
    behaviours.reserve(kBehaviours);
    for (int i = 0; i < kBehaviours; ++i) behaviours.push_back(std::make_unique<BenchTicker>());
    for (auto _ : state) {
        for (auto& b : behaviours) b->update();
        benchmark::ClobberMemory();
    }
    const auto frames = static_cast<int>(state.iterations());
    if (static_cast<BenchTicker&>(*behaviours.back()).ticks != frames) state.SkipWithError("lost updates");
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_Dispatch_Baseline)->Repetitions(5)->ReportAggregatesOnly(true);

// 10,000 behaviours on inactive objects and 10,000 disabled ones: neither may
// be visited by the frame.
void BM_DispatchInactive_Ours(benchmark::State& state) {
    register_types();
    engine::World world;
    std::vector<BenchTicker*> asleep = add_tickers(world, kBehaviours, "Asleep");
    for (auto* t : asleep) t->game_object().set_active(false);
    std::vector<BenchTicker*> off = add_tickers(world, kBehaviours, "Off");
    for (auto* t : off) t->set_enabled(false);
    world.step(kFrame);
    for (auto _ : state) {
        world.step(kFrame);
        benchmark::ClobberMemory();
    }
    if (asleep.front()->ticks != 0 || off.front()->ticks != 0) state.SkipWithError("an idle behaviour was updated");
}
BENCHMARK(BM_DispatchInactive_Ours)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DispatchEmpty_Ours(benchmark::State& state) {
    register_types();
    engine::World world;
    world.step(kFrame);
    for (auto _ : state) {
        world.step(kFrame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DispatchEmpty_Ours)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// Lookup by type: an object with a handful of components of unrelated
// classes, asked for the one that derives from a base, the way the game asks
// an enemy for its collider. Ours against the plain dynamic_cast walk it
// replaced.
namespace {
namespace lookup {

class Part : public engine::Behaviour {};
template <int N>
class Other : public engine::Behaviour {};
class Shape : public engine::Behaviour {};
class Box : public Shape {};

engine::GameObject& dressed(engine::World& world) {
    engine::GameObject& g = world.create_object("Enemy");
    g.add_component<Other<0>>();
    g.add_component<Other<1>>();
    g.add_component<Part>();
    g.add_component<Other<2>>();
    g.add_component<Other<3>>();
    g.add_component<Box>();
    return g;
}

}  // namespace lookup

void BM_GetComponentByBase_Ours(benchmark::State& state) {
    engine::World world;
    engine::GameObject& g = lookup::dressed(world);
    for (auto _ : state) benchmark::DoNotOptimize(g.get_component<lookup::Shape>());
    if (!g.get_component<lookup::Shape>()) state.SkipWithError("the Box was not found by its base");
}
BENCHMARK(BM_GetComponentByBase_Ours)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetComponentByBase_DynamicCast(benchmark::State& state) {
    engine::World world;
    engine::GameObject& g = lookup::dressed(world);
    for (auto _ : state) {
        lookup::Shape* found = nullptr;
        for (const auto& c : g.components())
            if (!c->is_destroyed())
                if ((found = dynamic_cast<lookup::Shape*>(c.get()))) break;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_GetComponentByBase_DynamicCast)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
