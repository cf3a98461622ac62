#pragma once
// Timed sequences: behaviour operations written as C++20 coroutines that wait
// on scaled or real seconds, the next frame, the next physics step or a scene
// load. Start them with Behaviour::start_sequence.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/sched/frame_pool.hpp"

namespace engine {

class AsyncLoad;
class Behaviour;
class Scheduler;

// What the scheduler keeps of a started sequence. It lives in the
// sequence's own coroutine frame (the promise is one), so a resume reads the
// frame it resumes and nothing else; the scheduler's wait lists check a
// dense table of slots before they touch it, as a stopped sequence's frame
// is gone at once.
struct SequenceRecord {
    Scheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;
    std::uint64_t start_order = 0;
    std::uint32_t name = 0;  // a NameId
    std::uint32_t slot = 0;  // in the scheduler's table of live sequences
    bool running = false;
    bool stop_requested = false;
    // Set by the sequence itself as it waits for the next frame: the
    // commonest wait costs one store, and the scheduler files it after the
    // resume (in place, when it came from the same list).
    bool wait_next_frame = false;
};

class Sequence {
public:
    struct promise_type : SequenceRecord {
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the scheduler's pool (engine/sched/frame_pool.hpp).
        static void* operator new(std::size_t size) { return alloc_sequence_frame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { free_sequence_frame(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    [[nodiscard]] bool valid() const { return static_cast<bool>(h_); }
    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(h_, {}); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

enum class WaitKind { Scaled, Real, Frame, Physics, Load };

// Awaitable: suspends the running sequence until the scheduler resumes it.
struct Wait {
    WaitKind kind;
    double seconds = 0;
    std::shared_ptr<AsyncLoad> load;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        // A wait of no time is due on the next frame on either clock, as the
        // clocks never go back: the same as waiting for the next frame.
        if (kind == WaitKind::Frame || ((kind == WaitKind::Scaled || kind == WaitKind::Real) && !(seconds > 0)))
            h.promise().wait_next_frame = true;
        else
            wait_timed(h);
    }
    void await_resume() const noexcept {}

private:
    void wait_timed(Sequence::Handle h) const;
};

// The commonest waits as awaitables of their own, so the frame of a
// sequence that waits on them keeps no room for a load it never names (a
// smaller frame is a faster resume). Each converts to a Wait, to be kept or
// passed about like any other.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait_next_frame = true; }
    void await_resume() const noexcept {}
    operator Wait() const { return {WaitKind::Frame, 0, nullptr}; }
};
struct Delay {
    WaitKind kind;  // Scaled or Real
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        if (seconds > 0)
            Wait{kind, seconds, nullptr}.await_suspend(h);
        else
            h.promise().wait_next_frame = true;  // as Wait does: no time is the next frame
    }
    void await_resume() const noexcept {}
    operator Wait() const { return {kind, seconds, nullptr}; }
};

inline Delay seconds(double s) { return {WaitKind::Scaled, s}; }
inline Delay real_seconds(double s) { return {WaitKind::Real, s}; }
inline NextFrame next_frame() { return {}; }
inline Wait physics_step() { return {WaitKind::Physics, 0, nullptr}; }
// Resumes once the asynchronous load has finished.
inline Wait scene_load(std::shared_ptr<AsyncLoad> load) { return {WaitKind::Load, 0, std::move(load)}; }

}  // namespace engine
