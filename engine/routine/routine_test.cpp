#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/testing/allocation_counter.h"
#include "engine/time/time.h"

namespace engine {
namespace {

class Host : public Component {
public:
    std::vector<std::string> log;
    void Update() override { log.push_back("Update@" + std::to_string(Time::FrameCount())); }
    void LateUpdate() override { log.push_back("LateUpdate@" + std::to_string(Time::FrameCount())); }
};

Routine Phases(Host* host) {
    host->log.push_back("first@" + std::to_string(Time::FrameCount()));
    co_await NextFrame{};
    host->log.push_back("next@" + std::to_string(Time::FrameCount()));
    co_await EndOfFrame{};
    host->log.push_back("end@" + std::to_string(Time::FrameCount()));
    co_await NextPhysicsStep{};
    host->log.push_back("step@" + std::to_string(Time::FrameCount()));
}

Routine WaitSeconds(float seconds, bool realtime, double* doneAt) {
    if (realtime) {
        co_await SecondsRealtime{seconds};
    } else {
        co_await Seconds{seconds};
    }
    *doneAt = Time::UnscaledTimeAsDouble();
}

Routine Child(int* steps) {
    ++*steps;
    co_await NextFrame{};
    ++*steps;
}

Routine Parent(int* steps, bool* parentDone) {
    co_await Child(steps);
    *parentDone = true;
}

class RoutineTest : public ::testing::Test {
protected:
    Scene scene;
    Loop loop{scene};
    Host& host = GameObject::Create("Host").AddComponent<Host>();
};

TEST_F(RoutineTest, StepsRunAtTheirPointsOfTheFrame) {
    loop.Frame(1.0f / 50);  // frame 1: the host starts
    host.log.clear();
    host.StartCoroutine(Phases(&host));
    EXPECT_EQ(host.log, (std::vector<std::string>{"first@1"}));  // the first step runs inside the start call
    loop.Frame(1.0f / 50);                                       // one physics step per frame at 50 frames a second
    loop.Frame(1.0f / 50);
    std::vector<std::string> expected = {"first@1",      "Update@2", "next@2", "LateUpdate@2",
                                         "end@2",        "step@3",   "Update@3", "LateUpdate@3"};
    EXPECT_EQ(host.log, expected);
}

TEST_F(RoutineTest, GameTimeWaitsStretchWithTheTimeScaleWhileRealTimeWaitsDoNot) {
    double scaledDone = -1;
    double realDone = -1;
    host.StartCoroutine(WaitSeconds(1.0f, false, &scaledDone));
    host.StartCoroutine(WaitSeconds(1.0f, true, &realDone));
    Time::SetTimeScale(0.001f);
    loop.RunFrames(70, 1.0f / 60);
    EXPECT_NEAR(realDone, 1.0, 1.0 / 60 + 1e-6);
    EXPECT_LT(scaledDone, 0);
    loop.RunSeconds(1000.0f, 0.25f);
    EXPECT_GT(scaledDone, 999.0);
}

TEST_F(RoutineTest, AWaitOfZeroSecondsStillLastsUntilTheNextFrame) {
    double done = -1;
    loop.Frame(0.1f);
    host.StartCoroutine(WaitSeconds(0, false, &done));
    EXPECT_LT(done, 0);
    loop.Frame(0.1f);
    EXPECT_GT(done, 0);
}

TEST_F(RoutineTest, AParentWaitsForItsChildAndGoesOnInTheSameFrame) {
    int steps = 0;
    bool parentDone = false;
    host.StartCoroutine(Parent(&steps, &parentDone));
    EXPECT_EQ(steps, 1);
    loop.Frame(0.1f);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(parentDone);
}

TEST_F(RoutineTest, DisablingOrDestroyingTheHostStopsItsRoutines) {
    int steps = 0;
    host.StartCoroutine(Child(&steps));
    host.SetEnabled(false);
    loop.Frame(0.1f);
    EXPECT_EQ(steps, 1);
    host.SetEnabled(true);
    host.StartCoroutine(Child(&steps));
    Destroy(&host.gameObject());
    loop.Frame(0.1f);
    EXPECT_EQ(steps, 2);  // only the second routine's first step
    EXPECT_EQ(scene.Routines().Count(), 0u);
}

TEST_F(RoutineTest, UntilThatAlreadyHoldsDoesNotWait) {
    bool flag = true;
    bool done = false;
    auto routine = [](bool* f, bool* d) -> Routine {
        co_await Until{[f] { return *f; }};
        *d = true;
    };
    host.StartCoroutine(routine(&flag, &done));
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, RoutinesThatEndLeaveTheOthersSteppingInTheOrderTheyStarted) {
    std::vector<int> order;
    auto steps = [](std::vector<int>* out, int id, int frames) -> Routine {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
            out->push_back(id);
        }
    };
    host.StartCoroutine(steps(&order, 1, 3));
    host.StartCoroutine(steps(&order, 2, 1));
    host.StartCoroutine(steps(&order, 3, 3));
    host.StartCoroutine(steps(&order, 4, 2));
    loop.RunFrames(3, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 1, 3, 4, 1, 3}));
    // One started after the others ended steps after those still running.
    host.StartCoroutine(steps(&order, 5, 1));
    host.StartCoroutine(steps(&order, 6, 1));
    loop.Frame(0.1f);
    EXPECT_EQ(std::vector<int>(order.begin() + 9, order.end()), (std::vector<int>{5, 6}));
}

// A routine started in play, once one of its size has run and ended, costs no heap call: its frame and its entry
// are taken from those the ended one left.
TEST_F(RoutineTest, StartingARoutineAgainInPlayAllocatesNothing) {
    if (!testing::AllocationCounter::Available()) {
        GTEST_SKIP() << "allocations are counted in sanitized builds";
    }
    struct Quiet : Component {};
    host.gameObject().SetActive(false);  // its log grows
    auto& quiet = GameObject::Create("Quiet").AddComponent<Quiet>();
    int steps = 0;
    loop.Frame(0.1f);
    quiet.StartCoroutine(Child(&steps));
    loop.Frame(0.1f);
    ASSERT_EQ(scene.Routines().Count(), 0u);
    long allocations = -1;
    {
        testing::AllocationCounter counter;
        quiet.StartCoroutine(Child(&steps));
        loop.Frame(0.1f);
        allocations = counter.Allocations();
    }
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace engine
