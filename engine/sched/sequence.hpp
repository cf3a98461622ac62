#pragma once
// Timed sequences: behaviour operations written as C++20 coroutines that wait
// on scaled or real seconds, the next frame, the next physics step or a scene
// load. Start them with Behaviour::start_sequence.
#include <coroutine>
#include <memory>
#include <utility>

namespace engine {

struct SequenceRecord;
class AsyncLoad;

class Sequence {
public:
    struct promise_type {
        SequenceRecord* record = nullptr;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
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
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

inline Wait seconds(double s) { return {WaitKind::Scaled, s, nullptr}; }
inline Wait real_seconds(double s) { return {WaitKind::Real, s, nullptr}; }
inline Wait next_frame() { return {WaitKind::Frame, 0, nullptr}; }
inline Wait physics_step() { return {WaitKind::Physics, 0, nullptr}; }
// Resumes once the asynchronous load has finished.
inline Wait scene_load(std::shared_ptr<AsyncLoad> load) { return {WaitKind::Load, 0, std::move(load)}; }

}  // namespace engine
