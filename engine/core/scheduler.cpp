#include "engine/core/scheduler.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

void Sequence::promise_type::unhandled_exception() {
    // Game code does not throw; if it does, the sequence ends and says so.
    log_error("A timed sequence ended with an exception");
}

void Wait::wait_timed(Sequence::Handle h) const {
    SequenceRecord& rec = h.promise();
    if (rec.scheduler) rec.scheduler->wait(rec, *this);
}

namespace {
// How many places ahead the frame pass fetches frames and owners: enough
// to cover a miss to the last-level cache at a resume's pace.
constexpr std::size_t kFetchAhead = 10;

Sequence::Handle handle_of(SequenceRecord& rec) {
    return Sequence::Handle::from_promise(static_cast<Sequence::promise_type&>(rec));
}

// A free slot, the one freed last (still in cache) first, else a new one at
// the end of `items`.
template <class V>
std::uint32_t take_slot(std::vector<std::uint32_t>& free, V& items) {
    if (!free.empty()) {
        const std::uint32_t s = free.back();
        free.pop_back();
        return s;
    }
    items.emplace_back();
    return static_cast<std::uint32_t>(items.size() - 1);
}
}  // namespace

Scheduler::Scheduler(Time& time) : time_(time) {}

Scheduler::~Scheduler() {
    // The frames of live sequences are destroyed here; a destructor run by
    // one finds the table already empty.
    std::vector<SequenceRecord*> live;
    for (const SeqSlot& s : seq_slots_)
        if (s.rec) live.push_back(s.rec);
    seq_slots_.clear();
    for (SequenceRecord* r : live) handle_of(*r).destroy();
}

// ---------------------------------------------------------------- timed calls

std::uint32_t Scheduler::alloc_call() {
    ++live_calls_;
    return take_slot(free_calls_, calls_);
}

void Scheduler::free_call(std::uint32_t slot) {
    Call& c = calls_[slot];
    c.live = false;
    ++c.gen;
    c.behaviour = nullptr;
    if (c.callback != kNoSlot) {
        callbacks_[c.callback] = Callback{};
        free_callbacks_.push_back(c.callback);
        c.callback = kNoSlot;
    }
    free_calls_.push_back(slot);
    --live_calls_;
}

void Scheduler::stage(std::uint32_t slot) {
    staged_.push_back(Staged{time_.frame, ++call_order_, slot, calls_[slot].gen});
}

void Scheduler::unlist(std::uint32_t slot) {
    Behaviour* b = calls_[slot].behaviour;
    if (!b) return;
    b->timed_calls_.remove_slot(slot);
}

void Scheduler::invoke(Behaviour& owner, TimedOp op, NameId name, double delay, double interval, bool real_time) {
    const std::uint32_t slot = alloc_call();
    Call& c = calls_[slot];
    c.behaviour = &owner;
    c.op = op;
    c.name = name;
    c.real_time = real_time;
    c.due = (real_time ? time_.real_now : time_.now) + std::max(0.0, delay);
    c.interval = interval;
    c.live = true;
    owner.timed_calls_.add({name, slot});
    stage(slot);
}

void Scheduler::invoke_callback(const std::shared_ptr<Handle>& owner, double delay, std::function<void()> fn) {
    const std::uint32_t cb = take_slot(free_callbacks_, callbacks_);
    callbacks_[cb] = Callback{owner, std::move(fn)};
    const std::uint32_t slot = alloc_call();
    Call& c = calls_[slot];
    c.behaviour = nullptr;
    c.op = TimedOp{};
    c.callback = cb;
    c.name = kNoName;
    c.real_time = false;
    c.due = time_.now + std::max(0.0, delay);
    c.interval = -1;
    c.live = true;
    stage(slot);
}

void Scheduler::cancel(const Behaviour& owner, NameId name) {
    const_cast<Behaviour&>(owner).timed_calls_.take_name(name, [this](std::uint32_t slot) { free_call(slot); });
}

void Scheduler::cancel_all(const Behaviour& owner) {
    // Taken out first: nothing a freed call holds can run, but keep the
    // list consistent whatever happens.
    for (const auto& r : const_cast<Behaviour&>(owner).timed_calls_.take_all()) free_call(r.slot);
}

bool Scheduler::is_invoking(const Behaviour& owner, NameId name) const {
    if (owner.is_destroyed()) return false;
    return owner.timed_calls_.has_name(name);
}

void Scheduler::run_due_calls() {
    // Calls asked for in an earlier frame become eligible now.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < staged_.size(); ++i) {
        const Staged st = staged_[i];
        const Call& c = calls_[st.slot];
        if (!c.live || c.gen != st.gen) continue;
        if (st.frame < time_.frame)
            (c.real_time ? real_heap_ : heap_).push(HeapItem{c.due, st.order, st.slot, st.gen});
        else
            staged_[keep++] = st;
    }
    staged_.resize(keep);
    fire_due(heap_, time_.now);
    fire_due(real_heap_, time_.real_now);
}

void Scheduler::fire_due(CallHeap& heap, double clock_now) {
    // Nothing asked for while these run joins a heap before the next frame,
    // so the due ones can be taken out first and run with a look ahead.
    const double now = clock_now + kTimeEpsilon;
    auto& due = firing_;
    due.clear();
    while (!heap.empty() && heap.top().due <= now) {
        due.emplace_back(heap.top().slot, heap.top().gen);
        heap.pop();
    }
    const std::size_t n = due.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Fetch the calls a few ahead, and the behaviour of the one after
        // next (its call is in by then): those are what a fire waits on.
        if (i + 4 < n) __builtin_prefetch(&calls_[due[i + 4].first]);
        if (i + 2 < n)
            if (Behaviour* next = calls_[due[i + 2].first].behaviour) __builtin_prefetch(next);
        const auto [slot, gen] = due[i];
        Call& c = calls_[slot];
        if (!c.live || c.gen != gen) continue;
        // Copy what the call needs: the call may schedule more and move calls_.
        Behaviour* b = c.behaviour;
        const TimedOp op = c.op;
        if (c.interval >= 0) {
            c.due += std::max(c.interval, 0.0);
            if (c.due < clock_now) c.due = clock_now;
            stage(slot);
            if (op.call) op.call(*b, op.op);
        } else if (b) {
            unlist(slot);
            free_call(slot);
            if (op.call) op.call(*b, op.op);
        } else {
            // A callback, skipped once its owner is gone.
            Callback cb = std::move(callbacks_[c.callback]);
            free_call(slot);
            if (cb.owner && cb.owner->target && cb.fn) cb.fn();
        }
    }
    due.clear();
}

// ------------------------------------------------------------------ sequences

void Scheduler::start(Behaviour& owner, Sequence::Handle coro, NameId name) {
    if (!coro) return;
    SequenceRecord& rec = coro.promise();
    const std::uint32_t slot = take_slot(free_seq_slots_, seq_slots_);
    seq_slots_[slot].rec = &rec;
    rec.scheduler = this;
    rec.owner = &owner;
    rec.name = name;
    rec.slot = slot;
    rec.start_order = ++start_order_;
    owner.sequences_.push_back(&rec);
    ++live_sequences_;
    if (resume(rec)) file_frame_wait(rec);
}

bool Scheduler::resume(SequenceRecord& rec) {
    const Sequence::Handle h = handle_of(rec);
    rec.running = true;
    rec.wait_next_frame = false;
    h.resume();
    rec.running = false;
    if (h.done() || rec.stop_requested) {
        finish(rec);
        return false;
    }
    return rec.wait_next_frame;
}

void Scheduler::file_frame_wait(const SequenceRecord& rec) {
    frame_waits_.push_back({time_.frame, rec.start_order, ref_of(rec), &rec, rec.owner});
}

void Scheduler::finish(SequenceRecord& rec) {
    // Unlisted before the frame goes, so a destructor the frame runs cannot
    // stop it a second time; its wait entries go stale with the generation.
    SeqSlot& s = seq_slots_[rec.slot];
    s.rec = nullptr;
    ++s.gen;
    free_seq_slots_.push_back(rec.slot);
    if (rec.owner) {
        auto& list = rec.owner->sequences_;
        auto pos = std::find(list.begin(), list.end(), &rec);
        if (pos != list.end()) list.erase(pos);
    }
    --live_sequences_;
    handle_of(rec).destroy();
}

void Scheduler::stop_record(SequenceRecord& rec) {
    if (rec.running)
        rec.stop_requested = true;  // ends as soon as it suspends
    else
        finish(rec);
}

void Scheduler::stop(Behaviour& owner, NameId name) {
    if (name == kNoName) return;
    std::vector<SequenceRecord*> list = owner.sequences_;
    for (auto* r : list) {
        // One stopped before may have ended this one (a destructor in its frame).
        const auto& now = owner.sequences_;
        if (std::find(now.begin(), now.end(), r) == now.end()) continue;
        if (r->name == name) stop_record(*r);
    }
}

void Scheduler::stop_all(Behaviour& owner) {
    std::vector<SequenceRecord*> list = owner.sequences_;
    for (auto* r : list) {
        const auto& now = owner.sequences_;
        if (std::find(now.begin(), now.end(), r) != now.end()) stop_record(*r);
    }
}

void Scheduler::wait(SequenceRecord& rec, const Wait& w) {
    const SeqRef ref = ref_of(rec);
    const std::int64_t frame = time_.frame;
    switch (w.kind) {
        case WaitKind::Scaled:
            scaled_waits_.push(SeqItem{time_.now + w.seconds, rec.start_order, frame, ref});
            break;
        case WaitKind::Real:
            real_waits_.push(SeqItem{time_.real_now + w.seconds, rec.start_order, frame, ref});
            break;
        case WaitKind::Frame:  // filed after the resume (Wait::await_suspend)
            break;
        case WaitKind::Physics:
            physics_waits_.push_back({ref, physics_ticks_});
            break;
        case WaitKind::Load:
            load_waits_.push_back({ref, frame, w.load});
            break;
    }
}

void Scheduler::prefetch_frame(const SequenceRecord& rec) {
    // Its resume pointer, the record and the body's first locals: the first
    // 128 bytes of the frame, all of a small one (engine/sched/frame_pool.hpp).
    const auto* f = static_cast<const char*>(handle_of(const_cast<SequenceRecord&>(rec)).address());
    __builtin_prefetch(f);
    __builtin_prefetch(f + 64);
}

void Scheduler::prefetch_owner(const Behaviour* owner) {
    // The first line of its own type's fields, which follow the engine's
    // part: a sequence's body mostly works on those, and a resume on
    // nothing else of it.
    __builtin_prefetch(reinterpret_cast<const char*>(owner) + sizeof(Behaviour));
}

void Scheduler::resume_batch(const std::vector<SeqRef>& batch) {
    const std::size_t n = batch.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Fetch ahead: the frames of the next few, and the behaviour the one
        // after next works on (its frame is in by then). With many sequences,
        // waiting on these is most of a resume.
        if (i + 12 < n)
            if (SequenceRecord* r = seq_slots_[batch[i + 12].slot].rec) prefetch_frame(*r);
        if (i + 6 < n)
            if (SequenceRecord* r = live(batch[i + 6])) __builtin_prefetch(r->owner);
        if (SequenceRecord* rec = live(batch[i]))
            if (resume(*rec)) file_frame_wait(*rec);
    }
}

void Scheduler::run_due_sequences() {
    const std::int64_t frame = time_.frame;
    const double kEps = kTimeEpsilon;
    const bool timed_due = (!scaled_waits_.empty() && scaled_waits_.top().due <= time_.now + kEps) ||
                           (!real_waits_.empty() && real_waits_.top().due <= time_.real_now + kEps);
    // The frame waits of earlier frames (a prefix).
    const auto ready_end = std::partition_point(frame_waits_.begin(), frame_waits_.end(),
                                                [&](const FrameWait& w) { return w.frame < frame; });
    if (ready_end == frame_waits_.begin() && !timed_due) return;
    if (!timed_due) {
        run_frame_waits(static_cast<std::size_t>(ready_end - frame_waits_.begin()));
        return;
    }

    // Timed waits came due too: all of them in start order.
    auto& due = due_scratch_;
    due.clear();
    for (auto it = frame_waits_.begin(); it != ready_end; ++it) due.push_back({it->start_order, it->ref});
    frame_waits_.erase(frame_waits_.begin(), ready_end);
    auto drain = [&](auto& heap, double now) {
        std::vector<SeqItem> later;
        while (!heap.empty() && heap.top().due <= now + kEps) {
            SeqItem it = heap.top();
            heap.pop();
            if (!live(it.ref)) continue;
            if (it.wait_frame < frame)
                due.push_back({it.order, it.ref});
            else
                later.push_back(it);  // waited during this frame: not before the next
        }
        for (auto& it : later) heap.push(it);
    };
    drain(scaled_waits_, time_.now);
    drain(real_waits_, time_.real_now);
    auto by_start = [](const DueSeq& a, const DueSeq& b) { return a.order < b.order; };
    if (!std::is_sorted(due.begin(), due.end(), by_start)) std::sort(due.begin(), due.end(), by_start);
    // Each is checked again at its turn: one resumed before may have stopped it.
    std::vector<SeqRef> batch;
    batch.swap(batch_scratch_);
    batch.clear();
    for (const DueSeq& d : due) batch.push_back(d.ref);
    resume_batch(batch);
    batch.swap(batch_scratch_);
}

void Scheduler::run_frame_waits(std::size_t ready) {
    // Only frame waits are due: resume them from their own list, and keep
    // those that wait for the next frame again where they are.
    std::vector<FrameWait> list;
    list.swap(frame_waits_);
    frame_waits_.swap(frame_spare_);
    frame_waits_.clear();
    // This frame's waits so far (sequences started during update) stay after them.
    frame_waits_.assign(list.begin() + static_cast<std::ptrdiff_t>(ready), list.end());
    list.resize(ready);
    bool sorted = true;
    for (std::size_t i = 1; i < ready && sorted; ++i) sorted = list[i - 1].start_order < list[i].start_order;
    if (!sorted)
        std::sort(list.begin(), list.end(),
                  [](const FrameWait& a, const FrameWait& b) { return a.start_order < b.start_order; });
    const std::int64_t frame = time_.frame;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < ready; ++i) {
        // Fetch ahead the frame and the behaviour of one a few places on,
        // from this list: nothing waits on a load to learn where they are.
        if (i + kFetchAhead < ready) {
            prefetch_frame(*list[i + kFetchAhead].rec);
            prefetch_owner(list[i + kFetchAhead].owner);
        }
        // The entry is read again after the resume rather than copied aside:
        // a copy kept across the call lives on the stack, and reading it back
        // whole stalls on the stores that made it.
        SequenceRecord* rec = live(list[i].ref);
        if (!rec || !resume(*rec)) continue;
        // Still live after its own resume: the same slot and generation.
        if (keep != i) list[keep] = list[i];
        list[keep++].frame = frame;
    }
    // Those kept are in start order and older than any filed meanwhile.
    list.resize(keep);
    list.insert(list.end(), frame_waits_.begin(), frame_waits_.end());
    frame_waits_.swap(list);
    list.clear();
    frame_spare_.swap(list);
}

void Scheduler::run_physics_waiters() {
    ++physics_ticks_;
    std::vector<SeqRef> batch;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < physics_waits_.size(); ++i) {
        const PhysicsWait& w = physics_waits_[i];
        if (!live(w.ref)) continue;
        if (w.tick < physics_ticks_)
            batch.push_back(w.ref);
        else
            physics_waits_[keep++] = w;
    }
    physics_waits_.resize(keep);
    resume_batch(batch);
}

void Scheduler::run_load_waiters() {
    std::vector<SeqRef> batch;
    const std::int64_t frame = time_.frame;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < load_waits_.size(); ++i) {
        LoadWait& w = load_waits_[i];
        if (!live(w.ref)) continue;
        if (w.wait_frame < frame && (!w.load || w.load->is_done()))
            batch.push_back(w.ref);
        else if (keep != i)
            load_waits_[keep++] = std::move(w);
        else
            ++keep;
    }
    load_waits_.resize(keep);
    resume_batch(batch);
}

}  // namespace engine
