// The hand-over queue: work posted from other threads runs on the frame
// thread, at step 1 of the next frame, in arrival order.
#include "engine/core/handover_queue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "engine/core/world.hpp"

namespace {

using engine::HandOverQueue;
using engine::World;

TEST(HandOverQueue, ItemsFromManyThreadsRunOnTheFrameThreadEachThreadsInOrder) {
    World w;
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    struct Item {
        int thread;
        int seq;
        std::thread::id ran_on;
    };
    std::vector<Item> handled;  // only the frame thread touches it
    std::atomic<bool> go{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i)
                w.handover().post([&handled, t, i] { handled.push_back({t, i, std::this_thread::get_id()}); });
        });
    go = true;
    // Frames run while the threads post, so items land in several drains.
    while (handled.size() < std::size_t{kThreads * kPerThread}) {
        w.step(1.0 / 60);
        if (w.time().frame > 100000) break;
    }
    for (auto& p : posters) p.join();
    w.step(1.0 / 60);

    ASSERT_EQ(handled.size(), std::size_t{kThreads * kPerThread});
    std::map<int, int> next;
    for (const auto& h : handled) {
        EXPECT_EQ(h.ran_on, std::this_thread::get_id());
        EXPECT_EQ(h.seq, next[h.thread]) << "thread " << h.thread << " out of order";
        next[h.thread] = h.seq + 1;
    }
}

TEST(HandOverQueue, RunsBeforeTheFramesBehavioursAndLeavesWhatAHandlerPostsToTheNextFrame) {
    World w;
    std::vector<std::string> seen;
    w.handover().post([&] {
        seen.push_back("first");
        w.handover().post([&] { seen.push_back("posted by a handler"); });
    });
    w.handover().post([&] { seen.push_back("second"); });
    w.step(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(w.handover().pending(), 1u);
    w.step(1.0 / 60);
    EXPECT_EQ(seen.back(), "posted by a handler");
}

// A feeder is brought to the frame's real time before the drain, so what it
// posts then is handled in the same frame.
struct ClockFeeder : engine::HandOverFeeder {
    HandOverQueue* queue = nullptr;
    std::vector<double> fed;
    void feed(double real_now) override {
        fed.push_back(real_now);
        std::thread([this, real_now] { queue->post([this, real_now] { fed.push_back(-real_now); }); }).join();
    }
};

TEST(HandOverQueue, FeedersRunFirstWithTheFramesRealTimeAndAGoneFeederIsDropped) {
    World w;
    w.set_time_scale(0);  // real time goes on in a pause
    auto feeder = std::make_shared<ClockFeeder>();
    feeder->queue = &w.handover();
    w.handover().add_feeder(feeder);
    w.handover().add_feeder(feeder);  // once only
    w.step(0.5);
    EXPECT_EQ(feeder->fed, (std::vector<double>{0.5, -0.5}));
    feeder.reset();
    w.step(0.5);  // the expired feeder is not called
    SUCCEED();
}

}  // namespace
