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

class Scheduler;

struct SequenceRecord {
    Scheduler* scheduler = nullptr;
    Sequence::Handle coro;
    Behaviour* owner = nullptr;
    std::shared_ptr<Handle> owner_handle;
    NameId name = kNoName;
    std::uint64_t start_order = 0;
    bool running = false;
    bool stop_requested = false;
    bool finished = false;  // the coroutine frame is gone (ended or stopped)
    bool queued = false;    // a wait entry still refers to this record
    WaitKind wait = WaitKind::Frame;
    double due = 0;
    std::int64_t wait_frame = 0;
    std::shared_ptr<AsyncLoad> load;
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
    struct Call {
        std::shared_ptr<Handle> owner;
        Behaviour* behaviour = nullptr;
        TimedOp op;
        std::function<void()> callback;
        NameId name = kNoName;
        double due = 0;
        double interval = -1;
        std::int64_t frame = 0;
        std::uint64_t order = 0;
        std::uint32_t gen = 0;
        // The other pending calls of the same owner and name (see NameIndex).
        std::uint32_t prev_same = kNoSlot;
        std::uint32_t next_same = kNoSlot;
        bool live = false;
        bool real_time = false;  // due on time_.real_now rather than time_.now
    };
    struct HeapItem {
        double due;
        std::uint64_t order;
        std::uint32_t slot;
        std::uint32_t gen;
        bool operator>(const HeapItem& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    struct SeqItem {
        double due;
        std::uint64_t order;
        SequenceRecord* rec;
        bool operator>(const SeqItem& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    // Owner and name to the first of their pending calls; the rest hang off
    // it through Call::next_same. Open addressing in one flat array, so
    // scheduling, firing and cancelling by name cost one probe and no
    // allocation, even with many calls pending.
    class NameIndex {
    public:
        // The head slot of the key's calls, or nullptr when it has none.
        [[nodiscard]] std::uint32_t* find(std::uint64_t owner, NameId name);
        [[nodiscard]] const std::uint32_t* find(std::uint64_t owner, NameId name) const;
        // The head slot of the key, added as kNoSlot when absent.
        std::uint32_t& at(std::uint64_t owner, NameId name);
        void erase(std::uint64_t owner, NameId name);
        // The names of an owner's keys.
        [[nodiscard]] std::vector<NameId> names_of(std::uint64_t owner) const;

    private:
        // Instance ids start at 1, so owner 0 marks a free entry.
        struct Entry {
            std::uint64_t owner = 0;
            NameId name = kNoName;
            std::uint32_t head = kNoSlot;
        };
        [[nodiscard]] std::size_t home(std::uint64_t owner, NameId name) const;
        [[nodiscard]] std::size_t locate(std::uint64_t owner, NameId name) const;
        void grow();
        std::vector<Entry> entries_;
        std::size_t size_ = 0;
    };

    std::uint32_t alloc_call();
    void free_call(std::uint32_t slot);
    void push_call(std::uint32_t slot);
    using CallHeap = std::priority_queue<HeapItem, std::vector<HeapItem>, std::greater<>>;
    void fire_due(CallHeap& heap, double now);
    void index_add(std::uint32_t slot);
    void index_remove(std::uint32_t slot);
    void resume(SequenceRecord& rec);
    void finish(SequenceRecord& rec);
    void release_if_unqueued(SequenceRecord* rec);
    void stop_record(SequenceRecord& rec);

    Time& time_;
    std::vector<Call> calls_;
    std::vector<std::uint32_t> free_calls_;
    CallHeap heap_;       // scaled-time calls
    CallHeap real_heap_;  // real-time calls
    std::vector<std::pair<std::uint32_t, std::uint32_t>> staged_;  // (slot, gen) not yet in heap_
    NameIndex by_name_;
    std::uint64_t call_order_ = 0;
    std::size_t live_calls_ = 0;

    std::uint64_t start_order_ = 0;
    std::size_t live_sequences_ = 0;
    std::priority_queue<SeqItem, std::vector<SeqItem>, std::greater<>> scaled_waits_;
    std::priority_queue<SeqItem, std::vector<SeqItem>, std::greater<>> real_waits_;
    // Waiting for the next frame (seconds(0) among them: such a wait is due
    // on the next frame whatever the time scale), in the order they began
    // waiting, so those from earlier frames are a prefix; each with what the
    // frame's pass needs, so it reads no record it does not resume.
    struct FrameWait {
        std::int64_t frame;
        std::uint64_t start_order;
        SequenceRecord* rec;
    };
    std::vector<FrameWait> frame_waits_;
    std::vector<SequenceRecord*> physics_waits_;
    std::vector<SequenceRecord*> load_waits_;
    std::vector<SequenceRecord*> due_scratch_;
    std::uint64_t physics_ticks_ = 0;
};

}  // namespace engine
