// MainThreadQueue: work posted from other threads runs on the thread that drains it, in the order
// each thread posted it, and work posted while draining waits for the next drain.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "support/world.h"

namespace {

TEST(MainThreadQueue, WorkFromOtherThreadsRunsOnTheDrainingThreadInPostOrder) {
    engine::MainThreadQueue queue;
    const auto game = std::this_thread::get_id();
    // Needs no lock: the posted work alone writes to it, and that work runs on one thread, inside
    // Drain.
    std::vector<std::pair<int, int>> ran;  // (thread, item)
    bool offThread = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i)
                queue.Post([&, t, i] {
                    offThread |= std::this_thread::get_id() != game;
                    ran.emplace_back(t, i);
                });
        });
    // Joining first makes the count certain: 4 threads with 100 posts each leave 400 items
    // pending, and none has run yet.
    for (auto& th : threads) th.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.pending(), 400u);
    EXPECT_EQ(queue.Drain(), 400u);
    EXPECT_FALSE(offThread);
    ASSERT_EQ(ran.size(), 400u);
    // Holds the item number due next from each thread. Items of different threads may mix freely,
    // but those of one thread must come as 0, 1, 2 and so on.
    int next[4] = {0, 0, 0, 0};
    for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++) << "thread " << t;
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    engine::MainThreadQueue queue;
    int runs = 0;
    queue.Post([&] {
        ++runs;
        queue.Post([&] { ++runs; });
    });
    // Counts the outer item alone. The one it posted stays queued, so work that keeps posting
    // itself cannot trap a drain in an endless loop.
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueue, TheEngineDrainsItInEveryFrameThatIsNotHeld) {
    test::World world;
    int runs = 0;
    world.engine().mainThreadQueue().Post([&] { ++runs; });
    // Held frames leave the posted work in the queue instead of dropping it, and it runs once
    // after the release.
    world.engine().SetHeld(true);
    world.Step(3);
    EXPECT_EQ(runs, 0);
    world.engine().SetHeld(false);
    world.Step();
    EXPECT_EQ(runs, 1);
}

}  // namespace
