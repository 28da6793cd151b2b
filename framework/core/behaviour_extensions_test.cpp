#include "framework/core/behaviour_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/time/time.h"

namespace Corvane::BehaviourExtensions {
namespace {

class Host : public engine::Component {};

class BehaviourExtensionsTest : public ::testing::Test {
protected:
    void Frames(int n, float dt = 0.1f) { loop.RunFrames(n, dt); }
    engine::Scene scene;
    engine::Loop loop{scene};
    Host& host = engine::GameObject::Create("Host").AddComponent<Host>();
};

TEST_F(BehaviourExtensionsTest, ImmediateCasesRunInsideTheCallAndStartNothing) {
    int runs = 0;
    EXPECT_FALSE(DoAfterSeconds(host, 0, [&] { ++runs; }));
    EXPECT_FALSE(DoAfterFrames(host, 0, [&] { ++runs; }));
    EXPECT_FALSE(DoAfterFlagActivated(host, [] { return true; }, [&] { ++runs; }));
    EXPECT_FALSE(DoOnEveryUpdate(host, 0, [](float) {}, [&] { ++runs; }));
    EXPECT_EQ(runs, 4);
    EXPECT_FALSE(DoOnNextFrame(host, Action{}));
    EXPECT_FALSE(DoRepeatedly(host, 1.0f, true, 0, [](int) {}));
    EXPECT_FALSE(DoRepeatedly(host, 0.0f, true, 3, [](int) {}));
    EXPECT_EQ(scene.Routines().Count(), 0u);
}

TEST_F(BehaviourExtensionsTest, ASecondOfGameTimeLastsAThousandSecondsAtAThousandthOfTheTimeScale) {
    bool done = false;
    engine::Time::SetTimeScale(0.001f);
    DoAfterSeconds(host, 1.0f, [&] { done = true; });
    loop.RunSeconds(990.0f, 0.25f);
    EXPECT_FALSE(done);
    loop.RunSeconds(20.0f, 0.25f);
    EXPECT_TRUE(done);
}

TEST_F(BehaviourExtensionsTest, RepeatedlyCountsFromOneAndStopsAtItsTimes) {
    std::vector<int> counts;
    auto once = DoRepeatedly(host, 1.0f, true, 1, [&](int c) { counts.push_back(c); });
    EXPECT_EQ(counts, (std::vector<int>{1}));
    EXPECT_FALSE(scene.Routines().IsRunning(once));
    counts.clear();
    DoRepeatedly(host, 0.5f, false, 3, [&](int c) { counts.push_back(c); });
    Frames(30);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
}

TEST_F(BehaviourExtensionsTest, EveryUpdateForSecondsReportsElapsedTimeThenFinishes) {
    std::vector<float> elapsed;
    bool finished = false;
    DoOnEveryUpdate(host, 0.25f, [&](float e) { elapsed.push_back(e); }, [&] { finished = true; });
    Frames(4);
    ASSERT_GE(elapsed.size(), 3u);
    EXPECT_FLOAT_EQ(elapsed[0], 0.0f);  // the first call runs at once
    EXPECT_NEAR(elapsed[1], 0.1f, 1e-5);
    EXPECT_NEAR(elapsed[2], 0.2f, 1e-5);
    EXPECT_TRUE(finished);
}

TEST_F(BehaviourExtensionsTest, AFlagThatHoldsAsTheDeadlinePassesCountsAsActivated) {
    std::vector<bool> results;
    bool flag = false;
    DoAfterFlagActivated(host, [&] { return flag; }, [&](bool ok) { results.push_back(ok); }, 0.25f);
    Frames(2);
    flag = true;  // the third frame passes the deadline and sees the flag
    Frames(1);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    bool never = false;
    DoAfterFlagActivated(host, [&] { return never; }, [&](bool ok) { results.push_back(ok); }, 0.25f);
    Frames(5);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(BehaviourExtensionsTest, CyclesReportTheirProgressAndEachCompletedCycle) {
    std::vector<int> finishes;
    int lastCycle = -1;
    DoRepeatedlyOnUpdateInSeconds(host, 0.3f, [&](int cycle, float) { lastCycle = cycle; },
                                  [&](int done) { finishes.push_back(done); });
    Frames(8);  // 0.8 s: two cycles complete, the third is under way
    EXPECT_EQ(finishes, (std::vector<int>{1, 2}));
    EXPECT_EQ(lastCycle, 2);
}

TEST_F(BehaviourExtensionsTest, ARoutineStopsWithoutItsActionWhenTheHostIsDisabled) {
    bool ran = false;
    DoAfterSeconds(host, 0.2f, [&] { ran = true; });
    host.SetEnabled(false);
    Frames(5);
    EXPECT_FALSE(ran);
}

TEST_F(BehaviourExtensionsTest, PhysicsStepVariantsFollowPhysicsTime) {
    std::vector<float> elapsed;
    DoOnEveryPhysicsStep(host, [&](float e) { elapsed.push_back(e); });
    loop.RunFrames(2, 0.04f);  // two steps a frame
    ASSERT_EQ(elapsed.size(), 4u);
    EXPECT_NEAR(elapsed[3], 0.08f, 1e-5);
}

}  // namespace
}  // namespace Corvane::BehaviourExtensions
