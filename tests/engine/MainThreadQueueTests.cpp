/*
 * Exercises the queue that carries jobs from worker threads to the thread that drains it: Post
 * stores a job, Drain runs the ones waiting and returns how many it took, failed ones included,
 * and Clear drops what is left. The queue is static and so shared between tests, which is why the
 * fixture empties it before and after each one.
 */
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using engine::MainThreadQueue;

namespace {
class MainThreadQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        MainThreadQueue::Clear();
    }
    void TearDown() override { MainThreadQueue::Clear(); }
};
} // namespace

TEST_F(MainThreadQueueTest, JobsFromOtherThreadsRunOnDrainInOrder) {
    std::vector<int> ran;
    std::thread::id mainId = std::this_thread::get_id();
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                MainThreadQueue::Post([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                    // Packs thread and index into one number: job 7 of thread 2 is 2007, and v /
                    // 1000 gives the thread back. No lock is needed, as the jobs run one after
                    // another inside Drain.
                    ran.push_back(t * 1000 + i);
                });
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_TRUE(ran.empty());   // nothing runs before the frame drains
    EXPECT_EQ(MainThreadQueue::Drain(), 200u);
    ASSERT_EQ(ran.size(), 200u);
    EXPECT_TRUE(allOnMain);
    // Each thread's own jobs keep their order.
    for (int t = 0; t < 4; ++t) {
        int last = -1;
        for (int v : ran)
            if (v / 1000 == t) {
                EXPECT_GT(v, last);
                last = v;
            }
    }
}

TEST_F(MainThreadQueueTest, AThrowingJobIsLoggedAndTheRestRun) {
    int ran = 0;
    MainThreadQueue::Post([&] { ++ran; });
    MainThreadQueue::Post([] { throw std::runtime_error("boom"); });
    // An int is not a std::exception, so a handler for that type alone would let it escape Drain.
    MainThreadQueue::Post([] { throw 5; });
    MainThreadQueue::Post([&] { ++ran; });
    LogCapture log;
    EXPECT_EQ(MainThreadQueue::Drain(), 4u);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(MainThreadQueueTest, AJobPostedDuringDrainWaitsForTheNextFrame) {
    int ran = 0;
    std::function<void()> again = [&] {
        ++ran;
        // A Drain that ran until the queue was empty would never return from this.
        MainThreadQueue::Post(again);
    };
    MainThreadQueue::Post(again);
    EXPECT_EQ(MainThreadQueue::Drain(), 1u);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(MainThreadQueue::PendingCount(), 1u);
    MainThreadQueue::Drain();
    EXPECT_EQ(ran, 2);
}
