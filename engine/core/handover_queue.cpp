/*
 * Work posted from other threads gathers under a mutex until the frame thread swaps it out and
 * runs it; the feeder list has no lock, so it must stay on that thread.
 */
#include "engine/core/handover_queue.hpp"

#include <algorithm>

namespace engine {

void HandOverQueue::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.push_back(std::move(fn));
}

void HandOverQueue::add_feeder(std::weak_ptr<HandOverFeeder> feeder) {
    auto f = feeder.lock();
    if (!f) return;
    // Matched by object, so a feeder added twice is fed once per drain.
    for (auto& known : feeders_)
        if (known.lock() == f) return;
    feeders_.push_back(std::move(feeder));
}

void HandOverQueue::remove_feeder(const HandOverFeeder* feeder) {
    std::erase_if(feeders_, [&](const std::weak_ptr<HandOverFeeder>& w) {
        auto f = w.lock();
        return !f || f.get() == feeder;
    });
}

void HandOverQueue::drain(double real_now) {
    // Feeding posts from other threads; the lock is not held meanwhile.
    std::erase_if(feeders_, [](const std::weak_ptr<HandOverFeeder>& w) { return w.expired(); });
    // Loops over a copy, so a feed() that adds or removes feeders cannot invalidate the iterators.
    auto feeders = feeders_;
    for (auto& w : feeders)
        if (auto f = w.lock()) f->feed(real_now);
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Items run after the unlock, so one may call post() without deadlocking.
        batch.swap(items_);
    }
    for (auto& fn : batch) fn();
}

std::size_t HandOverQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size();
}

}  // namespace engine
