#include "sdk/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/test_support.h"

namespace sdk {
namespace {

TEST(Worker, JobsRunOffTheMainThreadInTheOrderTheyFallDue) {
    testing::TempDataDirectory data;
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    auto record = [&](int n) {
        return [&, n] {
            std::lock_guard lock(mutex);
            order.push_back(n);
            threads.push_back(std::this_thread::get_id());
        };
    };
    Worker::Hold();
    Worker::Post(record(1), 0.02);
    Worker::Post(record(2));
    Worker::Post(record(3));
    Worker::Release();
    ASSERT_TRUE(Worker::WaitIdle());
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
    for (auto id : threads) {
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(Worker, HeldJobsWaitForTheRelease) {
    testing::TempDataDirectory data;
    std::atomic<bool> ran{false};
    Worker::Hold();
    Worker::Post([&] { ran = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(ran);
    EXPECT_EQ(Worker::Pending(), 1u);
    Worker::Release();
    ASSERT_TRUE(Worker::WaitIdle());
    EXPECT_TRUE(ran);
}

TEST(Worker, ShutdownDropsJobsNotYetRun) {
    testing::TempDataDirectory data;
    std::atomic<bool> ran{false};
    Worker::Hold();
    Worker::Post([&] { ran = true; });
    Worker::Shutdown();
    EXPECT_EQ(Worker::Pending(), 0u);
    Worker::Post([] {});
    ASSERT_TRUE(Worker::WaitIdle());
    EXPECT_FALSE(ran);
}

TEST(Answer, MainThreadAnswerWaitsForTheFrameClock) {
    testing::TempDataDirectory data;
    testing::ResetClock();
    int answers = 0;
    Answer(AnswerThread::Main, 0.3, [&] { ++answers; });
    testing::StepSeconds(0.25);
    EXPECT_EQ(answers, 0);
    testing::StepSeconds(0.1);
    EXPECT_EQ(answers, 1);
}

}  // namespace
}  // namespace sdk
