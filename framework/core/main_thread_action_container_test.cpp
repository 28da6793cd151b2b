#include "framework/core/main_thread_action_container.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/time/time.h"

namespace Corvane {
namespace {

engine::Routine CountTwoFrames(int* steps) {
    ++*steps;
    co_await engine::NextFrame{};
    ++*steps;
}

class QueueTest : public ::testing::Test {
protected:
    engine::Scene scene;
    engine::Loop loop{scene};
    MainThreadActionContainer& queue = MainThreadActionContainer::Instance();
};

TEST_F(QueueTest, AnActionQueuedByAnActionRunsAtTheNextTickOfItsKind) {
    std::vector<std::string> order;
    queue.AddActionOnUpdate([&] {
        order.push_back("first@" + std::to_string(engine::Time::FrameCount()));
        queue.AddActionOnUpdate([&] { order.push_back("second@" + std::to_string(engine::Time::FrameCount())); });
    });
    queue.AddActionOnLateFrame([&] { order.push_back("late@" + std::to_string(engine::Time::FrameCount())); });
    queue.AddActionOnUpdate(MainThreadActionContainer::Action{});  // a missing action is ignored
    loop.Frame(1.0f / 60);
    loop.Frame(1.0f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"first@1", "late@1", "second@2"}));
}

TEST_F(QueueTest, PhysicsStepActionsRunInsideTheNextStep) {
    bool inStep = false;
    queue.AddActionOnPhysicsStep([&] { inStep = engine::Time::InFixedStep(); });
    loop.Frame(0.02f);
    EXPECT_TRUE(inStep);
}

TEST_F(QueueTest, ActionsFromManyThreadsAllRunOnceInTheOrderTheyTookTheLock) {
    static constexpr int kThreads = 8;
    static constexpr int kEach = 500;
    std::vector<int> ran;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                queue.AddActionOnUpdate([&ran, t, i] { ran.push_back(t * kEach + i); });
            }
        });
    }
    for (auto& th : threads) th.join();
    loop.Frame(1.0f / 60);
    ASSERT_EQ(ran.size(), static_cast<size_t>(kThreads * kEach));
    // each thread's own actions keep their order
    std::vector<int> lastSeen(kThreads, -1);
    for (int v : ran) {
        int t = v / kEach;
        EXPECT_GT(v % kEach, lastSeen[t]);
        lastSeen[t] = v % kEach;
    }
}

TEST_F(QueueTest, AThrowingActionIsLoggedAndTheRestOfItsBatchRuns) {
    engine::LogCapture log;
    bool after = false;
    queue.AddActionOnUpdate([] { throw std::runtime_error("boom"); });
    queue.AddActionOnUpdate([&] { after = true; });
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
}

TEST_F(QueueTest, AQueuedRoutineStartsOnTheContainer) {
    int steps = 0;
    queue.AddActionOnUpdate(MainThreadActionContainer::RoutineFactory([&steps] { return CountTwoFrames(&steps); }));
    loop.Frame(1.0f / 60);
    EXPECT_EQ(steps, 1);
    loop.Frame(1.0f / 60);
    EXPECT_EQ(steps, 2);
}

}  // namespace
}  // namespace Corvane
