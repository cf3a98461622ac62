// Loading a generated scene of 10,000 objects with three behaviours each:
// parse, build, then awake and on_enable for all of it. Target: at most
// 150 ms. Baseline: parsing the same text with nlohmann::json alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/engine_types.hpp"
#include "engine/reflect/registry.hpp"

namespace {

// The counts derive from each other: 1,000 groups of one parent and nine children give 10,000
// objects, and three components on each make 30,000 behaviours. The load check below compares
// against these products, so a change to the generated text has to be matched here.
constexpr int kGroups = 1'000;
constexpr int kChildrenPerGroup = 9;
constexpr int kObjects = kGroups * (1 + kChildrenPerGroup);
constexpr int kComponentsPerObject = 3;

// Counts the moments a load must run, so a load that skips them shows.
struct Moments {
    int awakes = 0;
    int enables = 0;
};
// One tally shared by all three behaviour classes. It is cleared before each load, so it holds the
// calls of a single load and not a running total.
Moments g_moments;

class BenchSpin : public engine::Behaviour {
public:
    float speed = 0;
    engine::Vec3 axis{0, 1, 0};
    void awake() override { ++g_moments.awakes; }
    void on_enable() override { ++g_moments.enables; }
};

class BenchHealth : public engine::Behaviour {
public:
    int hp = 1;
    bool regen = false;
    void awake() override { ++g_moments.awakes; }
    void on_enable() override { ++g_moments.enables; }
};

class BenchLabel : public engine::Behaviour {
public:
    std::string label;
    engine::Color tint;
    void awake() override { ++g_moments.awakes; }
    void on_enable() override { ++g_moments.enables; }
};

// The type and field names given here must match the keys that object_json writes, since the scene
// text refers to components and their fields by these strings.
void register_types() {
    engine::register_engine_types();
    auto& r = engine::registry();
    r.add<BenchSpin, engine::Behaviour>("BenchSpin", [](engine::TypeBuilder<BenchSpin>& t) {
        t.field("speed", &BenchSpin::speed);
        t.field("axis", &BenchSpin::axis);
    });
    r.add<BenchHealth, engine::Behaviour>("BenchHealth", [](engine::TypeBuilder<BenchHealth>& t) {
        t.field("hp", &BenchHealth::hp);
        t.field("regen", &BenchHealth::regen);
    });
    r.add<BenchLabel, engine::Behaviour>("BenchLabel", [](engine::TypeBuilder<BenchLabel>& t) {
        t.field("label", &BenchLabel::label);
        t.field("tint", &BenchLabel::tint);
    });
}

// Groups of a parent and its children, as a level lays out its blocks.
std::string object_json(int id, const std::string& name, const std::string& children) {
    // Values vary with the id through remainders, so neighbouring objects differ but every run
    // gets the same text. Id 100 gives position [3.5,0,9], euler [0,100,0], speed 3.25, hp 50,
    // regen false and the label "unit 100". The name goes in unescaped, so it must hold no quotes
    // or backslashes.
    const std::string n = std::to_string(id);
    std::string s = "{\"name\":\"" + name + "\",\"position\":[" + std::to_string(id % 97) + ".5,0," +
                    std::to_string(id % 13) + "],\"euler\":[0," + std::to_string(id % 360) + ",0],\"components\":[" +
                    "{\"type\":\"BenchSpin\",\"fields\":{\"speed\":" + std::to_string(1 + id % 7) + ".25,\"axis\":[0,1,0]}}," +
                    "{\"type\":\"BenchHealth\",\"fields\":{\"hp\":" + std::to_string(50 + id % 100) + ",\"regen\":" +
                    (id % 2 ? "true" : "false") + "}}," + "{\"type\":\"BenchLabel\",\"fields\":{\"label\":\"unit " + n +
                    "\",\"tint\":\"#ff8800\"}}]";
    // A leaf gets no children key at all, rather than an empty array.
    if (!children.empty()) s += ",\"children\":[" + children + "]";
    return s + "}";
}

const std::string& scene_text() {
    // Built on the first call and kept for the life of the process, so both benchmarks read
    // identical text and its generation stays outside their timed loops.
    static const std::string text = [] {
        std::string s = "{\"objects\":[\n";
        int id = 0;
        for (int g = 0; g < kGroups; ++g) {
            std::string children;
            for (int c = 0; c < kChildrenPerGroup; ++c) {
                if (c) children += ",";
                // Ids run on without gaps: group 2 has parent 20 and children 21 to 29, then the
                // step below moves id to 30.
                children += object_json(id + 1 + c, "Unit" + std::to_string(c), {});
            }
            if (g) s += ",\n";
            s += object_json(id, "Block" + std::to_string(g), children);
            id += 1 + kChildrenPerGroup;
        }
        return s + "\n]}\n";
    }();
    return text;
}

void BM_SceneLoad_Ours(benchmark::State& state) {
    register_types();
    const std::string& text = scene_text();
    engine::ContentLibrary library(MECHCITY_CONTENT_DIR);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        g_moments = {};
        state.ResumeTiming();

        std::vector<engine::GameObject*> roots;
        const std::string err = library.build_scene_text(*world, "bench_scene.json", text, roots);
        // Building fills roots, and activation then takes that list, so the two calls must stay in
        // this order; both are inside the timed span.
        world->activate_built(roots);

        state.PauseTiming();
        if (!err.empty()) {
            state.SkipWithError(err.c_str());
            break;
        }
        // Exact equality catches moments run twice as well as skipped ones: both tallies must be
        // 30,000.
        if (world->object_count() != static_cast<std::size_t>(kObjects) ||
            g_moments.awakes != kObjects * kComponentsPerObject || g_moments.enables != kObjects * kComponentsPerObject) {
            state.SkipWithError("the scene did not load whole");
            break;
        }
        // Tearing down is not part of a load. One frame first, as a game would
        // run: destroying 30,000 behaviours still waiting for start() scrubs
        // the pending-start list once per behaviour (see bench/README.md).
        world->step(0);
        // Destroying the world here, with the clock stopped, leaves the unique_ptr nothing to free
        // when the loop body ends with timing on.
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = kObjects;
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SceneLoad_Ours)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SceneLoad_Baseline(benchmark::State& state) {
    const std::string& text = scene_text();
    for (auto _ : state) {
        nlohmann::json data = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(data);
        state.PauseTiming();
        // Only the top level is counted, so this expects 1,000 groups and not 10,000 objects; the
        // children sit nested inside their parents.
        if (data["objects"].size() != static_cast<std::size_t>(kGroups)) state.SkipWithError("bad scene text");
        data = nullptr;  // freeing the tree is not parsing it
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SceneLoad_Baseline)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
