// Animation state machines evaluated per frame, against a hand-written loop
// doing the least the same work needs: advance a clock, switch state on a
// parameter, call a function when an event time is crossed.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_types.hpp"
#include "engine/anim/animation_asset_loader.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace {

using namespace engine;

constexpr int kAnimators = 100;
constexpr double kFrame = 1.0 / 60.0;

// Receives the clips' footstep events.
class Foot : public Behaviour {
public:
    int steps = 0;
    void Step() { ++steps; }
};

// Idle, walk and run with an event each, driven by a float and a trigger.
const char* kController = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Stop", "type": "trigger"}],
  "layers": [{"states": [
    {"name": "Idle", "clip": {"length": 1.0, "loop": true, "events": [{"time": 0.5, "op": "Step"}]},
     "transitions": [{"to": "Walk", "conditions": [{"param": "Speed", "greater": 0.1}]}]},
    {"name": "Walk", "clip": {"length": 0.8, "loop": true, "events": [{"time": 0.4, "op": "Step"}]},
     "transitions": [{"to": "Run", "conditions": [{"param": "Speed", "greater": 0.5}]},
                     {"to": "Idle", "conditions": [{"param": "Stop"}]}]},
    {"name": "Run", "clip": {"length": 0.5, "loop": true, "events": [{"time": 0.25, "op": "Step"}]},
     "transitions": [{"to": "Idle", "duration": 0.1, "conditions": [{"param": "Stop"}]}]}]}]})";

// Every animator gets a new speed or a stop now and then, staggered, so
// transitions happen throughout the run and not all in one frame.
float speed_at(int frame, int i) { return static_cast<float>(((frame + i * 7) / 30) % 3) * 0.4f; }

void BM_Animators_Ours(benchmark::State& state) {
    registry().add<Foot, Behaviour>("AnimBench_Foot", [](TypeBuilder<Foot>& t) { t.op("Step", &Foot::Step); });
    register_anim_types();
    World world;
    std::string err;
    auto ctl = std::dynamic_pointer_cast<const AnimatorController>(
        parse_animation_asset("Walker", "bench", kController, {}, err));
    std::vector<Animator*> animators;
    for (int i = 0; i < kAnimators; ++i) {
        GameObject& g = world.create_object("Walker" + std::to_string(i));
        g.add_component<Foot>();
        auto* a = g.add_component<Animator>();
        a->set_controller(AssetRef<AnimatorController>(ctl));
        animators.push_back(a);
    }
    world.step(kFrame);  // sets the frame time the evaluation reads
    auto& system = world.system<AnimationSystem>();
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kAnimators; ++i) {
            Animator& a = *animators[static_cast<std::size_t>(i)];
            a.set_float("Speed", speed_at(frame, i));
            if ((frame + i) % 90 == 0) a.set_trigger("Stop");
        }
        system.after_update();
        ++frame;
    }
    int steps = 0;
    for (auto* a : animators) steps += a->get_component<Foot>()->steps;
    state.counters["events/frame"] = static_cast<double>(steps) / frame;
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_Animators_Ours)->Repetitions(5)->ReportAggregatesOnly(true);

// The same clocks and switches written out by hand, with the event call
// through a function pointer as a stand-in for the by-name operation call.
struct Plain {
    float time = 0;
    float speed = 0;
    bool stop = false;
    int state = 0;
    int* steps = nullptr;
};
void plain_step(Plain& p) { ++*p.steps; }

void BM_Animators_Baseline(benchmark::State& state) {
    constexpr std::array<float, 3> length{1.0f, 0.8f, 0.5f};
    constexpr std::array<float, 3> event_at{0.5f, 0.4f, 0.25f};
    std::vector<Plain> all(kAnimators);
    std::vector<int> steps(kAnimators, 0);
    for (int i = 0; i < kAnimators; ++i) all[static_cast<std::size_t>(i)].steps = &steps[static_cast<std::size_t>(i)];
    void (*on_event)(Plain&) = plain_step;
    benchmark::DoNotOptimize(on_event);
    const float dt = static_cast<float>(kFrame);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kAnimators; ++i) {
            Plain& p = all[static_cast<std::size_t>(i)];
            p.speed = speed_at(frame, i);
            if ((frame + i) % 90 == 0) p.stop = true;
            int next = p.state;
            if (p.state == 0 && p.speed > 0.1f) next = 1;
            else if (p.state == 1 && p.speed > 0.5f) next = 2;
            else if (p.state != 0 && p.stop) next = 0;
            if (next != p.state) {
                if (next == 0) p.stop = false;
                p.state = next;
                p.time = 0;
            }
            float from = p.time;
            p.time += dt;
            float e = event_at[static_cast<std::size_t>(p.state)];
            if (from < e && p.time >= e) on_event(p);
            if (p.time >= length[static_cast<std::size_t>(p.state)]) p.time -= length[static_cast<std::size_t>(p.state)];
        }
        benchmark::ClobberMemory();
        ++frame;
    }
    int total = 0;
    for (int s : steps) total += s;
    state.counters["events/frame"] = static_cast<double>(total) / frame;
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_Animators_Baseline)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
