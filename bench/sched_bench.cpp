// Timed calls and sequences under load, each next to the bare container or
// coroutine work it is built from, measured in the same run.
// Targets: with 100,000 timed calls pending, scheduling, firing and
// cancelling one by name costs at most 200 ns (median of the repetitions,
// read as time_per_op); resuming one of 10,000 running sequences costs at most
// 100 ns (time_per_resume).
#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdint>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/sched/sequence.hpp"

namespace {

constexpr int kOwners = 10'000;
// Ten background calls per owner: 100,000 pending calls in all.
constexpr int kNamesPerOwner = 10;
constexpr int kPending = kOwners * kNamesPerOwner;
// Calls measured per iteration, spread over the owners so no one map bucket
// or heap path stays hot.
constexpr int kBatch = 1'000;
constexpr int kSequences = 10'000;
constexpr double kFrame = 1.0 / 60.0;
// Far enough ahead that background calls never come due while we measure.
constexpr double kFarAhead = 1.0e6;

const char* const kBackgroundOps[kNamesPerOwner] = {"Drift0", "Drift1", "Drift2", "Drift3", "Drift4",
                                                    "Drift5", "Drift6", "Drift7", "Drift8", "Drift9"};

class BenchInvoker : public engine::Behaviour {
public:
    int pulses = 0;
    int drifts = 0;
    void Pulse() { ++pulses; }
    void Drift() { ++drifts; }
};

class BenchSequencer : public engine::Behaviour {
public:
    int resumes = 0;
    engine::Sequence EveryFrame() {
        for (;;) {
            ++resumes;
            co_await engine::next_frame();
        }
    }
    engine::Sequence EveryZeroSeconds() {
        for (;;) {
            ++resumes;
            co_await engine::seconds(0);
        }
    }
};

void register_types() {
    engine::register_engine_types();
    engine::registry().add<BenchInvoker, engine::Behaviour>("BenchInvoker", [](engine::TypeBuilder<BenchInvoker>& t) {
        t.op("Pulse", &BenchInvoker::Pulse);
        for (const char* name : kBackgroundOps) t.op(name, &BenchInvoker::Drift);
    });
    engine::registry().add<BenchSequencer, engine::Behaviour>("BenchSequencer");
}

// Reports the time per measured item as a counter (seconds; shown as ns).
void report_per_item(benchmark::State& state, std::int64_t items_per_iteration, const char* counter) {
    const auto items = static_cast<double>(state.iterations() * items_per_iteration);
    state.SetItemsProcessed(state.iterations() * items_per_iteration);
    state.counters[counter] = benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A world of owners, each with its background calls pending.
struct InvokeScene {
    engine::World world;
    std::vector<BenchInvoker*> owners;
    std::size_t next = 0;

    InvokeScene() {
        owners.reserve(kOwners);
        for (int i = 0; i < kOwners; ++i)
            owners.push_back(world.create_object("Owner" + std::to_string(i)).add_component<BenchInvoker>());
        for (int n = 0; n < kNamesPerOwner; ++n)
            for (int i = 0; i < kOwners; ++i) owners[static_cast<std::size_t>(i)]->invoke(kBackgroundOps[n], kFarAhead + i + n * 0.1);
        world.step(0);  // every background call is in the queue now
    }
    // The next batch of owners, round-robin.
    template <class F>
    void batch(F&& f) {
        for (int i = 0; i < kBatch; ++i) {
            f(*owners[next], i);
            next = (next + 7919) % owners.size();  // a prime stride: every owner, scattered
        }
    }
    [[nodiscard]] bool pending_ok() { return world.scheduler().pending_calls() >= kPending; }
    [[nodiscard]] int total_pulses() const {
        int n = 0;
        for (auto* o : owners) n += o->pulses;
        return n;
    }
};

void BM_InvokeSchedule_Ours(benchmark::State& state) {
    register_types();
    InvokeScene scene;
    for (auto _ : state) {
        scene.batch([](BenchInvoker& o, int i) { o.invoke("Pulse", 0.5 + i * 1e-6); });
        state.PauseTiming();
        if (!scene.pending_ok()) state.SkipWithError("background calls went missing");
        // Let them come due and fire, so the queue stays at its size.
        scene.world.step(1.0);
        state.ResumeTiming();
    }
    if (scene.total_pulses() != static_cast<int>(state.iterations()) * kBatch)
        state.SkipWithError("not every scheduled call fired");
    report_per_item(state, kBatch, "time_per_op");
}
BENCHMARK(BM_InvokeSchedule_Ours)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_InvokeFire_Ours(benchmark::State& state) {
    register_types();
    InvokeScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.batch([](BenchInvoker& o, int) { o.invoke("Pulse", 0); });
        state.ResumeTiming();
        // Calls asked for last frame are queued and, being due, fire here.
        scene.world.step(0);
    }
    if (!scene.pending_ok()) state.SkipWithError("background calls went missing");
    if (scene.total_pulses() != static_cast<int>(state.iterations()) * kBatch)
        state.SkipWithError("not every due call fired");
    report_per_item(state, kBatch, "time_per_op");
}
BENCHMARK(BM_InvokeFire_Ours)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_InvokeCancel_Ours(benchmark::State& state) {
    register_types();
    InvokeScene scene;
    std::vector<BenchInvoker*> batch;
    for (auto _ : state) {
        state.PauseTiming();
        batch.clear();
        scene.batch([&](BenchInvoker& o, int) {
            o.invoke("Pulse", 0.5);
            batch.push_back(&o);
        });
        scene.world.step(0);  // queued, as a call is by the time a game cancels it
        state.ResumeTiming();
        for (auto* o : batch) o->cancel_invoke("Pulse");
        state.PauseTiming();
        scene.world.step(1.0);  // their queue entries come due and are dropped
        state.ResumeTiming();
    }
    if (!scene.pending_ok() || scene.world.scheduler().pending_calls() != kPending)
        state.SkipWithError("cancel left calls pending or took background ones");
    if (scene.total_pulses() != 0) state.SkipWithError("a cancelled call fired");
    report_per_item(state, kBatch, "time_per_op");
}
BENCHMARK(BM_InvokeCancel_Ours)->Repetitions(5)->ReportAggregatesOnly(true);

// The heap entry the scheduler keeps per call, in a plain priority queue of
// the same size.
struct QueueItem {
    double due;
    std::uint64_t order;
    std::uint32_t slot;
    std::uint32_t gen;
    bool operator>(const QueueItem& o) const { return due != o.due ? due > o.due : order > o.order; }
};
using PlainQueue = std::priority_queue<QueueItem, std::vector<QueueItem>, std::greater<>>;

PlainQueue background_queue() {
    PlainQueue q;
    for (std::uint32_t i = 0; i < kPending; ++i) q.push(QueueItem{kFarAhead + i, i, i, 0});
    return q;
}

void BM_InvokeSchedule_Baseline(benchmark::State& state) {
    PlainQueue q = background_queue();
    std::uint64_t order = kPending;
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < kBatch; ++i) q.push(QueueItem{0.5 + i * 1e-6, ++order, i, 1});
        state.PauseTiming();
        for (int i = 0; i < kBatch; ++i) q.pop();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(q.top());
    report_per_item(state, kBatch, "time_per_op");
}
BENCHMARK(BM_InvokeSchedule_Baseline)->Repetitions(5)->ReportAggregatesOnly(true);

// Not a target: the heap push above leaves out what scheduling a call that
// can be cancelled by name must also do, file it under its owner and name.
// This adds that filing as the cancel baseline keys it, to show what the
// bare push leaves out.
void BM_InvokeScheduleIndexed_Baseline(benchmark::State& state) {
    PlainQueue q = background_queue();
    std::unordered_map<std::uint64_t, std::uint32_t> index;
    auto key = [](std::uint64_t owner, std::uint64_t name) { return owner << 8 | name; };
    for (std::uint64_t o = 0; o < kOwners; ++o)
        for (std::uint64_t n = 0; n < kNamesPerOwner; ++n) index.emplace(key(o, n), static_cast<std::uint32_t>(o));
    std::uint64_t order = kPending;
    std::uint64_t next = 0;
    std::vector<std::uint64_t> keys;
    for (auto _ : state) {
        keys.clear();
        for (std::uint32_t i = 0; i < kBatch; ++i) {
            q.push(QueueItem{0.5 + i * 1e-6, ++order, i, 1});
            keys.push_back(key(next, kNamesPerOwner));
            index.emplace(keys.back(), i);
            next = (next + 7919) % kOwners;
        }
        state.PauseTiming();
        for (int i = 0; i < kBatch; ++i) q.pop();
        for (auto k : keys) index.erase(k);
        state.ResumeTiming();
    }
    if (index.size() != static_cast<std::size_t>(kPending)) state.SkipWithError("index lost keys");
    report_per_item(state, kBatch, "time_per_op");
}
BENCHMARK(BM_InvokeScheduleIndexed_Baseline)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_InvokeFire_Baseline(benchmark::State& state) {
    PlainQueue q = background_queue();
    std::uint64_t order = kPending;
    std::uint64_t fired = 0;
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < kBatch; ++i) q.push(QueueItem{0, ++order, i, 1});
        for (int i = 0; i < kBatch; ++i) {
            fired += q.top().slot;
            q.pop();
        }
    }
    benchmark::DoNotOptimize(fired);
    report_per_item(state, kBatch, "time_per_op");
}
BENCHMARK(BM_InvokeFire_Baseline)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_InvokeCancel_Baseline(benchmark::State& state) {
    // Keyed by owner id and name id, as a cancel by name is asked.
    std::unordered_map<std::uint64_t, std::uint32_t> index;
    auto key = [](std::uint64_t owner, std::uint64_t name) { return owner << 8 | name; };
    for (std::uint64_t o = 0; o < kOwners; ++o)
        for (std::uint64_t n = 0; n < kNamesPerOwner; ++n) index.emplace(key(o, n), static_cast<std::uint32_t>(o));
    std::vector<std::uint64_t> keys;
    std::uint64_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        keys.clear();
        for (int i = 0; i < kBatch; ++i) {
            keys.push_back(key(next, kNamesPerOwner));
            index.emplace(keys.back(), static_cast<std::uint32_t>(next));
            next = (next + 7919) % kOwners;
        }
        state.ResumeTiming();
        for (auto k : keys) index.erase(k);
    }
    if (index.size() != static_cast<std::size_t>(kPending)) state.SkipWithError("erase missed keys");
    report_per_item(state, kBatch, "time_per_op");
}
BENCHMARK(BM_InvokeCancel_Baseline)->Repetitions(5)->ReportAggregatesOnly(true);

// ------------------------------------------------------------------ sequences

void BM_SequenceResume_Ours(benchmark::State& state, engine::WaitKind wait) {
    register_types();
    engine::World world;
    std::vector<BenchSequencer*> seqs;
    seqs.reserve(kSequences);
    for (int i = 0; i < kSequences; ++i) {
        auto* s = world.create_object("Seq" + std::to_string(i)).add_component<BenchSequencer>();
        s->start_sequence(wait == engine::WaitKind::Frame ? s->EveryFrame() : s->EveryZeroSeconds());
        seqs.push_back(s);
    }
    world.step(kFrame);
    const int before = seqs.front()->resumes;
    for (auto _ : state) {
        world.step(kFrame);
        benchmark::ClobberMemory();
    }
    const auto frames = static_cast<int>(state.iterations());
    if (seqs.front()->resumes - before != frames || seqs.back()->resumes - before != frames)
        state.SkipWithError("not every sequence resumed once a frame");
    if (world.scheduler().live_sequences() != static_cast<std::size_t>(kSequences))
        state.SkipWithError("sequences ended");
    report_per_item(state, kSequences, "time_per_resume");
}
BENCHMARK_CAPTURE(BM_SequenceResume_Ours, next_frame, engine::WaitKind::Frame)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SequenceResume_Ours, seconds_0, engine::WaitKind::Scaled)->Repetitions(5)->ReportAggregatesOnly(true);

// The least a resumable loop costs: a bare coroutine that suspends forever,
// resumed through std::coroutine_handle<>.
struct PlainLoop {
    struct promise_type {
        PlainLoop get_return_object() { return PlainLoop{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

PlainLoop plain_loop(int* resumes) {
    for (;;) {
        ++*resumes;
        co_await std::suspend_always{};
    }
}

void BM_SequenceResume_Baseline(benchmark::State& state) {
    std::vector<int> resumes(kSequences, 0);
    std::vector<std::coroutine_handle<>> handles;
    handles.reserve(kSequences);
    for (int i = 0; i < kSequences; ++i) handles.push_back(plain_loop(&resumes[static_cast<std::size_t>(i)]).handle);
    for (auto h : handles) h.resume();  // up to the first suspension, like a started sequence
    for (auto _ : state) {
        for (auto h : handles) h.resume();
        benchmark::ClobberMemory();
    }
    if (resumes.back() != static_cast<int>(state.iterations()) + 1) state.SkipWithError("lost resumes");
    for (auto h : handles) h.destroy();
    report_per_item(state, kSequences, "time_per_resume");
}
BENCHMARK(BM_SequenceResume_Baseline)->Repetitions(5)->ReportAggregatesOnly(true);

// Not a target: the baseline above resumes frames allocated back to back
// that count into one array. A game's sequences are started among its
// objects and work on their behaviour; this is the same bare resume with
// each frame allocated beside a behaviour-sized owner it counts into.
struct PlainOwner {
    char base[sizeof(BenchSequencer)];
    int resumes = 0;
};

PlainLoop plain_owned_loop(PlainOwner* owner) {
    for (;;) {
        ++owner->resumes;
        co_await std::suspend_always{};
    }
}

void BM_SequenceResumeOwned_Baseline(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainOwner>> owners;
    std::vector<std::coroutine_handle<>> handles;
    owners.reserve(kSequences);
    handles.reserve(kSequences);
    for (int i = 0; i < kSequences; ++i) {
        owners.push_back(std::make_unique<PlainOwner>());
        handles.push_back(plain_owned_loop(owners.back().get()).handle);
    }
    for (auto h : handles) h.resume();
    for (auto _ : state) {
        for (auto h : handles) h.resume();
        benchmark::ClobberMemory();
    }
    if (owners.back()->resumes != static_cast<int>(state.iterations()) + 1) state.SkipWithError("lost resumes");
    for (auto h : handles) h.destroy();
    report_per_item(state, kSequences, "time_per_resume");
}
BENCHMARK(BM_SequenceResumeOwned_Baseline)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
