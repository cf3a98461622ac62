#pragma once
// The hand-over from other threads to the frame loop. Platform services whose
// callbacks arrive on their own threads (the ad network) post work here; the
// world drains it once a frame, at the start of the frame, on the frame
// thread, in the order it arrived. Behaviour code therefore never sees
// another thread, and needs no locks.
//
// Feeders are sources that must be brought up to the frame's real time just
// before the drain (a simulated service releases the callbacks that are due
// by then), so a callback due at a moment is handled in the frame that
// reaches it, not one frame later.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class HandOverFeeder {
public:
    virtual ~HandOverFeeder() = default;
    // Frame thread, before the drain; may block until the source's own
    // threads have posted everything due by `real_now`.
    virtual void feed(double real_now) = 0;
};

class HandOverQueue {
public:
    // Any thread.
    void post(std::function<void()> fn);
    // Frame thread. A feeder that has gone away is dropped quietly.
    void add_feeder(std::weak_ptr<HandOverFeeder> feeder);
    void remove_feeder(const HandOverFeeder* feeder);
    // Frame thread: feeds, then runs every item posted before this drain
    // began, in arrival order. Items a handler posts wait for the next drain,
    // so a handler that posts again cannot hold up the frame.
    void drain(double real_now);
    [[nodiscard]] std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> items_;
    std::vector<std::weak_ptr<HandOverFeeder>> feeders_;
};

}  // namespace engine
