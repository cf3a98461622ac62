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

void Wait::await_suspend(Sequence::Handle h) const {
    SequenceRecord* rec = h.promise().record;
    if (rec && rec->scheduler) rec->scheduler->wait(*rec, *this);
}

Scheduler::Scheduler(Time& time) : time_(time) {}

Scheduler::~Scheduler() {
    // Records still queued are owned by the wait lists; frames of live
    // sequences are destroyed here.
    auto drop = [](SequenceRecord* r) {
        if (!r->finished && r->coro) r->coro.destroy();
        delete r;
    };
    for (const FrameWait& w : frame_waits_) drop(w.rec);
    for (auto* r : physics_waits_) drop(r);
    for (auto* r : load_waits_) drop(r);
    while (!scaled_waits_.empty()) {
        drop(scaled_waits_.top().rec);
        scaled_waits_.pop();
    }
    while (!real_waits_.empty()) {
        drop(real_waits_.top().rec);
        real_waits_.pop();
    }
}

// ---------------------------------------------------------------- timed calls

std::uint32_t Scheduler::alloc_call() {
    if (!free_calls_.empty()) {
        std::uint32_t s = free_calls_.back();
        free_calls_.pop_back();
        return s;
    }
    calls_.emplace_back();
    return static_cast<std::uint32_t>(calls_.size() - 1);
}

void Scheduler::free_call(std::uint32_t slot) {
    Call& c = calls_[slot];
    c.live = false;
    ++c.gen;
    c.owner.reset();
    c.callback = nullptr;
    c.behaviour = nullptr;
    free_calls_.push_back(slot);
    --live_calls_;
}

std::size_t Scheduler::NameIndex::home(std::uint64_t owner, NameId name) const {
    // Ids are consecutive: mix them so neighbours spread over the table.
    std::uint64_t x = owner * 0x9e3779b97f4a7c15ULL + name;
    x ^= x >> 32;
    x *= 0xd6e8feb86659fd93ULL;
    x ^= x >> 32;
    return static_cast<std::size_t>(x) & (entries_.size() - 1);
}

std::size_t Scheduler::NameIndex::locate(std::uint64_t owner, NameId name) const {
    // Linear probing: the key is at or after its home, before the next free entry.
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t i = home(owner, name);; i = (i + 1) & mask) {
        const Entry& e = entries_[i];
        if (e.owner == 0 || (e.owner == owner && e.name == name)) return i;
    }
}

const std::uint32_t* Scheduler::NameIndex::find(std::uint64_t owner, NameId name) const {
    if (size_ == 0) return nullptr;
    const Entry& e = entries_[locate(owner, name)];
    return e.owner == 0 ? nullptr : &e.head;
}

std::uint32_t* Scheduler::NameIndex::find(std::uint64_t owner, NameId name) {
    return const_cast<std::uint32_t*>(std::as_const(*this).find(owner, name));
}

std::uint32_t& Scheduler::NameIndex::at(std::uint64_t owner, NameId name) {
    // At most half full, so probes stay short.
    if ((size_ + 1) * 2 > entries_.size()) grow();
    Entry& e = entries_[locate(owner, name)];
    if (e.owner == 0) {
        e = Entry{owner, name, kNoSlot};
        ++size_;
    }
    return e.head;
}

void Scheduler::NameIndex::erase(std::uint64_t owner, NameId name) {
    if (size_ == 0) return;
    const std::size_t mask = entries_.size() - 1;
    std::size_t hole = locate(owner, name);
    if (entries_[hole].owner == 0) return;
    // Shift later entries of the run back into the hole, so no probe for
    // them ever stops short at a free entry.
    for (std::size_t j = (hole + 1) & mask; entries_[j].owner != 0; j = (j + 1) & mask) {
        const std::size_t h = home(entries_[j].owner, entries_[j].name);
        if (((j - h) & mask) >= ((j - hole) & mask)) {
            entries_[hole] = entries_[j];
            hole = j;
        }
    }
    entries_[hole] = Entry{};
    --size_;
}

std::vector<NameId> Scheduler::NameIndex::names_of(std::uint64_t owner) const {
    std::vector<NameId> out;
    for (const Entry& e : entries_)
        if (e.owner == owner) out.push_back(e.name);
    return out;
}

void Scheduler::NameIndex::grow() {
    std::vector<Entry> old;
    old.swap(entries_);
    entries_.resize(old.empty() ? 64 : old.size() * 2);
    for (const Entry& e : old)
        if (e.owner != 0) entries_[locate(e.owner, e.name)] = e;
}

void Scheduler::index_add(std::uint32_t slot) {
    Call& c = calls_[slot];
    if (!c.behaviour) return;
    std::uint32_t& head = by_name_.at(c.owner->id, c.name);
    c.prev_same = kNoSlot;
    c.next_same = head;
    if (head != kNoSlot) calls_[head].prev_same = slot;
    head = slot;
}

void Scheduler::index_remove(std::uint32_t slot) {
    Call& c = calls_[slot];
    if (!c.behaviour) return;
    if (c.prev_same != kNoSlot) {
        calls_[c.prev_same].next_same = c.next_same;
    } else if (std::uint32_t* head = by_name_.find(c.owner->id, c.name); head && *head == slot) {
        if (c.next_same == kNoSlot)
            by_name_.erase(c.owner->id, c.name);
        else
            *head = c.next_same;
    } else {
        return;  // not indexed
    }
    if (c.next_same != kNoSlot) calls_[c.next_same].prev_same = c.prev_same;
    c.prev_same = c.next_same = kNoSlot;
}

void Scheduler::invoke(Behaviour& owner, TimedOp op, NameId name, double delay, double interval, bool real_time) {
    std::uint32_t slot = alloc_call();
    Call& c = calls_[slot];
    c.owner = owner.handle();
    c.behaviour = &owner;
    c.op = op;
    c.name = name;
    c.real_time = real_time;
    c.due = (real_time ? time_.real_now : time_.now) + std::max(0.0, delay);
    c.interval = interval;
    c.frame = time_.frame;
    c.order = ++call_order_;
    c.live = true;
    ++live_calls_;
    index_add(slot);
    staged_.emplace_back(slot, c.gen);
}

void Scheduler::invoke_callback(const std::shared_ptr<Handle>& owner, double delay, std::function<void()> fn) {
    std::uint32_t slot = alloc_call();
    Call& c = calls_[slot];
    c.owner = owner;
    c.behaviour = nullptr;
    c.op = TimedOp{};
    c.callback = std::move(fn);
    c.name = kNoName;
    c.real_time = false;
    c.due = time_.now + std::max(0.0, delay);
    c.interval = -1;
    c.frame = time_.frame;
    c.order = ++call_order_;
    c.live = true;
    ++live_calls_;
    staged_.emplace_back(slot, c.gen);
}

void Scheduler::cancel(const Behaviour& owner, NameId name) {
    std::uint32_t* head = by_name_.find(owner.instance_id(), name);
    if (!head) return;
    std::uint32_t slot = *head;
    by_name_.erase(owner.instance_id(), name);
    while (slot != kNoSlot) {
        Call& c = calls_[slot];
        const std::uint32_t next = c.next_same;
        c.prev_same = c.next_same = kNoSlot;
        free_call(slot);
        slot = next;
    }
}

void Scheduler::cancel_all(const Behaviour& owner) {
    for (NameId name : by_name_.names_of(owner.instance_id())) cancel(owner, name);
}

bool Scheduler::is_invoking(const Behaviour& owner, NameId name) const {
    return by_name_.find(owner.instance_id(), name) != nullptr && !owner.is_destroyed();
}

void Scheduler::push_call(std::uint32_t slot) {
    const Call& c = calls_[slot];
    (c.real_time ? real_heap_ : heap_).push(HeapItem{c.due, c.order, slot, c.gen});
}

void Scheduler::run_due_calls() {
    // Calls asked for in an earlier frame become eligible now.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < staged_.size(); ++i) {
        auto [slot, gen] = staged_[i];
        const Call& c = calls_[slot];
        if (!c.live || c.gen != gen) continue;
        if (c.frame < time_.frame)
            push_call(slot);
        else
            staged_[keep++] = staged_[i];
    }
    staged_.resize(keep);
    fire_due(heap_, time_.now);
    fire_due(real_heap_, time_.real_now);
}

void Scheduler::fire_due(CallHeap& heap, double clock_now) {
    const double now = clock_now + kTimeEpsilon;
    while (!heap.empty() && heap.top().due <= now) {
        HeapItem item = heap.top();
        heap.pop();
        // Start fetching the next call's owner while this one runs: with many
        // calls pending, that lookup is what a fire waits on.
        if (!heap.empty()) {
            const Call& next = calls_[heap.top().slot];
            if (next.owner) __builtin_prefetch(next.owner.get());
        }
        Call& c = calls_[item.slot];
        if (!c.live || c.gen != item.gen) continue;
        if (!c.owner || !c.owner->target) {
            index_remove(item.slot);
            free_call(item.slot);
            continue;
        }
        // Copy what the call needs: the call may schedule more and move calls_.
        Behaviour* b = c.behaviour;
        const TimedOp op = c.op;
        if (c.interval >= 0) {
            c.due += std::max(c.interval, 0.0);
            if (c.due < clock_now) c.due = clock_now;
            c.frame = time_.frame;
            c.order = ++call_order_;
            staged_.emplace_back(item.slot, c.gen);
            if (op.call) op.call(*b, op.op);
        } else {
            std::function<void()> cb = std::move(c.callback);
            index_remove(item.slot);
            free_call(item.slot);
            if (op.call)
                op.call(*b, op.op);
            else if (cb)
                cb();
        }
    }
}

// ------------------------------------------------------------------ sequences

void Scheduler::start(Behaviour& owner, Sequence::Handle coro, NameId name) {
    if (!coro) return;
    auto* rec = new SequenceRecord;
    rec->scheduler = this;
    rec->coro = coro;
    rec->owner = &owner;
    rec->owner_handle = owner.handle();
    rec->name = name;
    rec->start_order = ++start_order_;
    coro.promise().record = rec;
    owner.sequences_.push_back(rec);
    ++live_sequences_;
    resume(*rec);
}

void Scheduler::resume(SequenceRecord& rec) {
    rec.running = true;
    rec.coro.resume();
    rec.running = false;
    if (rec.coro.done() || rec.stop_requested) finish(rec);
}

void Scheduler::finish(SequenceRecord& rec) {
    if (rec.finished) return;
    rec.finished = true;
    rec.coro.destroy();
    rec.coro = {};
    if (rec.owner) {
        auto& list = rec.owner->sequences_;
        auto pos = std::find(list.begin(), list.end(), &rec);
        if (pos != list.end()) list.erase(pos);
    }
    --live_sequences_;
    release_if_unqueued(&rec);
}

void Scheduler::release_if_unqueued(SequenceRecord* rec) {
    if (rec->finished && !rec->queued && !rec->running) delete rec;
}

void Scheduler::stop_record(SequenceRecord& rec) {
    if (rec.finished) return;
    if (rec.running)
        rec.stop_requested = true;  // ends as soon as it suspends
    else
        finish(rec);
}

void Scheduler::stop(Behaviour& owner, NameId name) {
    if (name == kNoName) return;
    std::vector<SequenceRecord*> list = owner.sequences_;
    for (auto* r : list)
        if (r->name == name) stop_record(*r);
}

void Scheduler::stop_all(Behaviour& owner) {
    std::vector<SequenceRecord*> list = owner.sequences_;
    for (auto* r : list) stop_record(*r);
}

void Scheduler::wait(SequenceRecord& rec, const Wait& w) {
    rec.queued = true;
    rec.wait = w.kind;
    rec.wait_frame = time_.frame;
    // A wait of no time is due on the next frame on either clock, as the
    // clocks never go back: the same as waiting for the next frame, and
    // resumed in the same start order, without a trip through a heap.
    if ((w.kind == WaitKind::Scaled || w.kind == WaitKind::Real) && !(w.seconds > 0)) {
        rec.due = w.kind == WaitKind::Scaled ? time_.now : time_.real_now;
        frame_waits_.push_back({rec.wait_frame, rec.start_order, &rec});
        return;
    }
    switch (w.kind) {
        case WaitKind::Scaled:
            rec.due = time_.now + std::max(0.0, w.seconds);
            scaled_waits_.push(SeqItem{rec.due, rec.start_order, &rec});
            break;
        case WaitKind::Real:
            rec.due = time_.real_now + std::max(0.0, w.seconds);
            real_waits_.push(SeqItem{rec.due, rec.start_order, &rec});
            break;
        case WaitKind::Frame:
            frame_waits_.push_back({rec.wait_frame, rec.start_order, &rec});
            break;
        case WaitKind::Physics:
            rec.due = static_cast<double>(physics_ticks_);
            physics_waits_.push_back(&rec);
            break;
        case WaitKind::Load:
            rec.load = w.load;
            load_waits_.push_back(&rec);
            break;
    }
}

namespace {
// Moves the records of `list` that pass `ready` into `out`, keeping order.
template <class F>
void take_ready(std::vector<SequenceRecord*>& list, std::vector<SequenceRecord*>& out, F ready) {
    std::size_t keep = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (ready(*list[i]))
            out.push_back(list[i]);
        else
            list[keep++] = list[i];
    }
    list.resize(keep);
}
}  // namespace

void Scheduler::run_due_sequences() {
    auto& due = due_scratch_;
    due.clear();
    const std::int64_t frame = time_.frame;
    auto drain = [&](auto& heap, double now) {
        std::vector<SeqItem> later;
        while (!heap.empty() && heap.top().due <= now + kTimeEpsilon) {
            SeqItem it = heap.top();
            heap.pop();
            if (it.rec->finished || it.rec->wait_frame < frame)
                due.push_back(it.rec);
            else
                later.push_back(it);  // waited during this frame: not before the next
        }
        for (auto& it : later) heap.push(it);
    };
    // The frame waits of earlier frames (a prefix); a finished record that
    // began waiting this frame is released with them on the next.
    const auto ready_end = std::partition_point(frame_waits_.begin(), frame_waits_.end(),
                                                [&](const FrameWait& w) { return w.frame < frame; });
    bool sorted = true;
    std::uint64_t last_order = 0;
    for (auto it = frame_waits_.begin(); it != ready_end; ++it) {
        sorted = sorted && it->start_order > last_order;
        last_order = it->start_order;
        due.push_back(it->rec);
    }
    frame_waits_.erase(frame_waits_.begin(), ready_end);
    const std::size_t from_frames = due.size();
    drain(scaled_waits_, time_.now);
    drain(real_waits_, time_.real_now);
    if (due.empty()) return;
    auto by_start = [](const SequenceRecord* a, const SequenceRecord* b) { return a->start_order < b->start_order; };
    // The timed waits read their records anyway; the frame waits were
    // checked on the way.
    if (!sorted || due.size() > from_frames) {
        if (!std::is_sorted(due.begin(), due.end(), by_start)) std::sort(due.begin(), due.end(), by_start);
    }

    // The records stay marked queued until their turn, so a sequence stopped
    // by one resumed before it is released here and not left dangling.
    std::vector<SequenceRecord*> batch;
    batch.swap(due);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        SequenceRecord* rec = batch[i];
        // Fetch the next records and coroutine frames while this one runs:
        // with many sequences, waiting on them is most of a resume.
        if (i + 2 < batch.size()) __builtin_prefetch(batch[i + 2]);
        if (i + 1 < batch.size() && !batch[i + 1]->finished) __builtin_prefetch(batch[i + 1]->coro.address());
        rec->queued = false;
        if (rec->finished) {
            delete rec;
            continue;
        }
        resume(*rec);
    }
    batch.clear();
    if (due.empty()) due.swap(batch);
}

void Scheduler::run_physics_waiters() {
    ++physics_ticks_;
    std::vector<SequenceRecord*> batch;
    take_ready(physics_waits_, batch, [&](const SequenceRecord& r) {
        return r.finished || r.due < static_cast<double>(physics_ticks_);
    });
    for (auto* rec : batch) {
        rec->queued = false;
        if (rec->finished) {
            delete rec;
            continue;
        }
        resume(*rec);
    }
}

void Scheduler::run_load_waiters() {
    std::vector<SequenceRecord*> batch;
    const std::int64_t frame = time_.frame;
    take_ready(load_waits_, batch, [&](const SequenceRecord& r) {
        return r.finished || (r.wait_frame < frame && (!r.load || r.load->is_done()));
    });
    for (auto* rec : batch) {
        rec->queued = false;
        rec->load.reset();
        if (rec->finished) {
            delete rec;
            continue;
        }
        resume(*rec);
    }
}

}  // namespace engine
