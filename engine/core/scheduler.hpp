#pragma once
// Timed calls and timed sequences, run at fixed points of the frame by World.
//
// Timed calls fire due-first (ties in the order they were asked for). Anything
// asked for during a frame is eligible from the next frame on, so a delay
// shorter than a frame fires on the next frame. A repeating call fires at most
// once a frame and keeps its rhythm. A call runs on scaled time, or on real
// time so that it fires while the time scale is 0 (pause and reward screens);
// in a frame the due scaled calls fire first, then the due real-time ones.
//
// Sequences that are due resume in the order they were started. Each wait lasts
// at least one frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "engine/core/names.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/time.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {

class Behaviour;
class AsyncLoad;

// An operation a timed call runs on its behaviour. The scheduler holds it as
// given, so the frame loop needs no knowledge of how operations are found
// (the registry in engine/reflect makes these from its OpInfo).
struct TimedOp {
    const void* op = nullptr;
    void (*call)(Behaviour& owner, const void* op) = nullptr;
};

class Scheduler {
public:
    explicit Scheduler(Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Timed calls of an operation (interval < 0: once), on scaled time or,
    // with real_time, on real time.
    void invoke(Behaviour& owner, TimedOp op, NameId name, double delay, double interval, bool real_time = false);
    // A timed callback owned by any object (delayed destruction); skipped
    // once the owner is gone.
    void invoke_callback(const std::shared_ptr<Handle>& owner, double delay, std::function<void()> fn);
    void cancel(const Behaviour& owner, NameId name);
    void cancel_all(const Behaviour& owner);
    [[nodiscard]] bool is_invoking(const Behaviour& owner, NameId name) const;
    [[nodiscard]] std::size_t pending_calls() const { return live_calls_; }

    void start(Behaviour& owner, Sequence::Handle coro, NameId name);
    void stop(Behaviour& owner, NameId name);
    void stop_all(Behaviour& owner);
    // Called by a sequence's awaitable as it suspends.
    void wait(SequenceRecord& rec, const Wait& w);
    [[nodiscard]] std::size_t live_sequences() const { return live_sequences_; }

    // Frame points (World calls these).
    void run_due_calls();
    void run_due_sequences();
    void run_physics_waiters();
    void run_load_waiters();

private:
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;
    // One line per call: a fire reads this and the behaviour it runs on.
    // A behaviour's calls are listed with it (Behaviour::timed_calls_), so
    // cancelling by name reads that short list, and a destroyed behaviour's
    // calls are cancelled with it: no call holds a handle to its owner.
    struct alignas(64) Call {
        Behaviour* behaviour = nullptr;  // none for a callback
        TimedOp op;
        double due = 0;
        double interval = -1;
        NameId name = kNoName;
        std::uint32_t gen = 0;
        std::uint32_t callback = kNoSlot;  // into callbacks_
        bool live = false;
        bool real_time = false;  // due on time_.real_now rather than time_.now
    };
    // A timed callback's owner and function, kept apart from the calls as
    // few calls have one.
    struct Callback {
        std::shared_ptr<Handle> owner;
        std::function<void()> fn;
    };
    struct HeapItem {
        double due;
        std::uint64_t order;
        std::uint32_t slot;
        std::uint32_t gen;
        bool operator>(const HeapItem& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    // Asked for in a frame, queued from the next.
    struct Staged {
        std::int64_t frame;
        std::uint64_t order;
        std::uint32_t slot;
        std::uint32_t gen;
    };
    // A wait entry names its sequence by slot and generation: once the
    // sequence ends or is stopped its frame is gone and the slot's
    // generation has moved on, so the entry is skipped without touching it.
    struct SeqRef {
        std::uint32_t slot;
        std::uint32_t gen;
    };
    struct SeqSlot {
        SequenceRecord* rec = nullptr;
        std::uint32_t gen = 0;
    };
    struct SeqItem {
        double due;
        std::uint64_t order;
        std::int64_t wait_frame;
        SeqRef ref;
        bool operator>(const SeqItem& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    std::uint32_t alloc_call();
    void free_call(std::uint32_t slot);
    void stage(std::uint32_t slot);
    using CallHeap = std::priority_queue<HeapItem, std::vector<HeapItem>, std::greater<>>;
    void fire_due(CallHeap& heap, double now);
    // Takes the call out of its behaviour's list.
    void unlist(std::uint32_t slot);

    [[nodiscard]] SequenceRecord* live(SeqRef ref) const {
        const SeqSlot& s = seq_slots_[ref.slot];
        return s.gen == ref.gen ? s.rec : nullptr;
    }
    [[nodiscard]] SeqRef ref_of(const SequenceRecord& rec) const { return {rec.slot, seq_slots_[rec.slot].gen}; }
    // Resumes up to the next wait; true when that wait is for the next frame
    // and is the caller's to file.
    bool resume(SequenceRecord& rec);
    void file_frame_wait(const SequenceRecord& rec);
    static void prefetch_frame(const SequenceRecord& rec);
    static void prefetch_owner(const Behaviour* owner);
    void run_frame_waits(std::size_t ready);
    void finish(SequenceRecord& rec);
    void stop_record(SequenceRecord& rec);
    void resume_batch(const std::vector<SeqRef>& batch);

    Time& time_;
    std::vector<Call> calls_;
    std::vector<std::uint32_t> free_calls_;
    std::vector<Callback> callbacks_;
    std::vector<std::uint32_t> free_callbacks_;
    CallHeap heap_;       // scaled-time calls
    CallHeap real_heap_;  // real-time calls
    std::vector<Staged> staged_;  // not yet in a heap
    std::vector<std::pair<std::uint32_t, std::uint32_t>> firing_;  // (slot, gen) due this frame
    std::uint64_t call_order_ = 0;
    std::size_t live_calls_ = 0;

    std::uint64_t start_order_ = 0;
    std::size_t live_sequences_ = 0;
    std::vector<SeqSlot> seq_slots_;
    std::vector<std::uint32_t> free_seq_slots_;
    std::priority_queue<SeqItem, std::vector<SeqItem>, std::greater<>> scaled_waits_;
    std::priority_queue<SeqItem, std::vector<SeqItem>, std::greater<>> real_waits_;
    // Waiting for the next frame (seconds(0) among them: such a wait is due
    // on the next frame whatever the time scale), in the order they began
    // waiting, so those from earlier frames are a prefix; each with what the
    // frame's pass needs, so it reads no frame it does not resume. The frame
    // and owner addresses are only for fetching ahead (a stopped sequence's
    // are stale, and fetching them is harmless): the pass reads them here,
    // in a list it walks forward, rather than from a frame not yet in.
    struct FrameWait {
        std::int64_t frame;
        std::uint64_t start_order;
        SeqRef ref;
        const SequenceRecord* rec;
        const Behaviour* owner;
    };
    std::vector<FrameWait> frame_waits_;
    std::vector<FrameWait> frame_spare_;  // keeps its capacity from frame to frame
    struct PhysicsWait {
        SeqRef ref;
        std::uint64_t tick;  // the physics step count when it began waiting
    };
    std::vector<PhysicsWait> physics_waits_;
    struct LoadWait {
        SeqRef ref;
        std::int64_t wait_frame;
        std::shared_ptr<AsyncLoad> load;
    };
    std::vector<LoadWait> load_waits_;
    struct DueSeq {
        std::uint64_t order;
        SeqRef ref;
    };
    std::vector<DueSeq> due_scratch_;
    std::vector<SeqRef> batch_scratch_;
    std::uint64_t physics_ticks_ = 0;
};

}  // namespace engine
