/*
 * Checks when work handed to the game thread runs and that turns exclude each other. Work posted
 * during a turn, from another thread or before a game thread exists goes to a queue, which a later
 * turn empties in order. The stress test lets two threads compete for turns, and the last test
 * nests two turns on one thread.
 */
#include "engine/android/GameThread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(GameThreadTest, WorkRunsAtOnceOnlyOnTheGameThreadOutsideATurn) {
    engine::GameThread game;
    std::vector<int> ran;
    // No game thread yet: everything waits.
    game.post([&] { ran.push_back(1); });
    EXPECT_TRUE(ran.empty());
    {
        // The first turn makes this thread the game thread, and it remains so after the turn ends.
        engine::GameThread::Turn turn(game);
        EXPECT_TRUE(game.isCurrent());
        game.post([&] { ran.push_back(2); }); // inside a turn: waits
        EXPECT_EQ(ran, std::vector<int>{});
        game.runQueued();
        EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    }
    game.post([&] { ran.push_back(3); }); // the game thread between turns: at once
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    std::thread other([&] {
        EXPECT_FALSE(game.isCurrent());
        game.post([&] { ran.push_back(4); });
    });
    other.join();
    // Only the other thread's work waits here, since 3 has already run.
    EXPECT_EQ(game.queuedCount(), 1u);
    {
        engine::GameThread::Turn turn(game);
        game.runQueued();
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    game.queue([&] { ran.push_back(5); });
    EXPECT_EQ(game.queuedCount(), 1u) << "queue() always waits";
}

TEST(GameThreadTest, TurnsOfTwoThreadsNeverOverlap) {
    engine::GameThread game;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    int turns = 0; // written only inside turns
    auto work = [&] {
        for (int i = 0; i < 2000; ++i) {
            engine::GameThread::Turn turn(game);
            // fetch_add returns the count from before the addition, so anything but 0 means the
            // other thread is inside a turn too.
            if (inside.fetch_add(1) != 0) {
                ++overlaps;
            }
            ++turns;
            inside.fetch_sub(1);
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(turns, 4000);
}

TEST(GameThreadTest, ATurnInsideATurnOfTheSameThreadDoesNotLockItselfOut) {
    engine::GameThread game;
    bool ran = false;
    {
        engine::GameThread::Turn outer(game);
        // If a turn could not be nested, this constructor would wait for its own thread and the
        // test would hang instead of failing.
        engine::GameThread::Turn inner(game);
        ran = true;
    }
    EXPECT_TRUE(ran);
}

} // namespace
