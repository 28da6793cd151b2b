#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/random/random.h"
#include "engine/testing/allocation_counter.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

// Frames of an eighth of a second: sums of them are exact, so the frame a tween ends in is exact too.
constexpr float kFrame = 0.125f;

class TweenTest : public ::testing::Test {
protected:
    TweenTest() { loop.AddSystem(tweens); }

    void Frames(int n) { loop.RunFrames(n, kFrame); }
    Transform& Make(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent).transform();
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { journal.push_back(what); };
    }

    Scene scene;
    Loop loop{scene};
    TweenManager tweens;
    std::vector<std::string> journal;
};

TEST_F(TweenTest, ATweenReachesItsEndInTheFirstFrameAtWhichItsDurationHasPassed) {
    Transform& t = Make("A");
    Tween tween = tween::LocalMoveX(t, 10, 0.5f)
                      .SetEase(Ease::Linear)
                      .OnUpdate(Note("update"))
                      .OnComplete(Note("complete"))
                      .OnKill(Note("kill"));
    Frames(1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 2.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(t.localPosition().x, 7.5f);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "update", "update"}));
    Frames(1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 10.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "update", "update", "update", "complete", "kill"}));
}

TEST_F(TweenTest, TheDelayCountsFirstAndTheStartValueIsReadWhenItEnds) {
    Transform& t = Make("A");
    tween::LocalMoveX(t, 10, 0.25f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Note("start"));
    Frames(2);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
    t.SetLocalPosition({4, 0, 0});  // moved by something else while the tween waits
    Frames(1);
    EXPECT_TRUE(journal.empty());
    Frames(1);  // 0.5 s: the delay is over, the tween starts from where the value stands
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    EXPECT_FLOAT_EQ(t.localPosition().x, 4.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 7.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 10.0f);
}

TEST_F(TweenTest, ATweenWithNoEaseFollowsOutQuad) {
    float value = -1;
    tween::Float(0, 1, 1.0f, [&](float v) { value = v; });
    Frames(4);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, AnIntTweenHandsEveryStepARoundedValue) {
    std::vector<int> steps;
    tween::Int(0, 10, 1.0f, [&](int v) { steps.push_back(v); }).SetEase(Ease::Linear);
    Frames(10);
    // 1.25, 2.5, 3.75, ... rounded, halves to even.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 4, 5, 6, 8, 9, 10}));
}

TEST_F(TweenTest, GenericTweensCarryEveryValueType) {
    Vector2 v2(0);
    Color colour(1, 1, 1, 0);
    tween::To<Vector2>([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(4, -4), 0.5f).SetEase(Ease::Linear);
    tween::To<Color>([&] { return colour; }, [&](Color c) { colour = c; }, Color(1, 0, 0, 1), 0.5f)
        .SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(v2, Vector2(2, -2));
    EXPECT_FLOAT_EQ(colour.g, 0.5f);
    EXPECT_FLOAT_EQ(colour.b, 0.5f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    EXPECT_FLOAT_EQ(colour.r, 1.0f);
}

TEST_F(TweenTest, AYoyoLoopGoesBackTheWayItCame) {
    Transform& t = Make("A");
    int steps = 0;
    tween::LocalMoveX(t, 10, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(4, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete(Note("complete"));
    const float expected[] = {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0};
    for (float x : expected) {
        Frames(1);
        EXPECT_FLOAT_EQ(t.localPosition().x, x) << "at " << Time::GameTime();
    }
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ARestartLoopJumpsBackToTheStart) {
    float value = -1;
    Tween tween = tween::Float(0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear).SetLoops(3);
    Frames(5);  // 0.625 s: a quarter into the second loop
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(tween.CompletedLoops(), 1);
    Frames(7);  // 1.5 s
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunOnRealTimeWhileScaledOnesCrawl) {
    Transform& scaled = Make("Scaled");
    Transform& unscaled = Make("Unscaled");
    Time::SetTimeScale(0.001f);
    tween::LocalMoveX(scaled, 10, 1.0f).SetEase(Ease::Linear);
    Tween fast = tween::LocalMoveX(unscaled, 10, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Frames(4);
    EXPECT_FLOAT_EQ(unscaled.localPosition().x, 5.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(unscaled.localPosition().x, 10.0f);
    EXPECT_FALSE(fast.IsActive());
    EXPECT_NEAR(scaled.localPosition().x, 0.01f, 1e-5f);
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, KillingATargetsTweensLeavesOtherTargetsAlone) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    tween::LocalMoveX(a, 10, 1.0f).OnKill(Note("a move killed")).OnComplete(Note("a move complete"));
    tween::Scale(a, 2, 1.0f).OnKill(Note("a scale killed"));
    Tween other = tween::LocalMoveX(b, 10, 1.0f);
    Frames(1);
    EXPECT_TRUE(tween::IsTweening(a));
    EXPECT_EQ(tween::Kill(a), 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a move killed", "a scale killed"}));
    const float where = a.localPosition().x;
    Frames(1);
    EXPECT_FLOAT_EQ(a.localPosition().x, where);
    EXPECT_FALSE(tween::IsTweening(a));
    EXPECT_TRUE(other.IsPlaying());
}

TEST_F(TweenTest, KillingWithCompleteJumpsToTheEndFirst) {
    Transform& a = Make("A");
    tween::LocalMoveX(a, 10, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
    Frames(1);
    tween::Kill(a, true);
    EXPECT_FLOAT_EQ(a.localPosition().x, 10.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    float value = -1;
    Tween tween = tween::Float(0, 1, 0.5f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnComplete(Note("complete"));
    Frames(5);  // in the second loop, on the way back
    EXPECT_FLOAT_EQ(value, 0.75f);
    tween.Complete();
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete"}));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsWithoutCallingBack) {
    GameObject& object = GameObject::Create("Doomed");
    Transform& t = object.transform();
    Tween move = tween::LocalMoveX(t, 10, 1.0f).OnUpdate(Note("update")).OnKill(Note("kill"));
    Sequence seq = Sequence::Create();
    seq.AppendInterval(0.25f).Append(tween::Scale(t, 2, 1.0f)).OnComplete(Note("sequence complete"));
    float fill = 0;
    struct Widget : Component {};
    Widget& widget = GameObject::Create("Widget").AddComponent<Widget>();
    Tween custom = tween::Float(0, 1, 1.0f, [&](float v) { fill = v; }).SetTarget(widget);

    Frames(1);
    journal.clear();
    Destroy(&object);
    Destroy(&widget);
    Frames(1);  // the destroys happen at the end of this frame
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(custom.IsActive());
    const float fillThen = fill;
    Frames(10);
    EXPECT_TRUE(journal.empty());
    EXPECT_FLOAT_EQ(fill, fillThen);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, RelativeAndPerAxisMovesRunSideBySide) {
    Transform& parent = Make("Parent");
    parent.SetPosition({10, 0, 0});
    Transform& t = Make("Child", &parent);
    t.SetLocalPosition({1, 1, 1});
    tween::LocalMoveX(t, 5, 0.5f).SetRelative().SetEase(Ease::Linear);
    tween::LocalMoveY(t, 3, 0.5f).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_EQ(t.localPosition(), Vector3(6, 3, 1));
    tween::MoveZ(t, -4, 0.25f);  // in world space; the parent sits at z 0
    tween::Move(parent, {12, 0, 0}, 0.25f);
    Frames(2);
    EXPECT_EQ(parent.position(), Vector3(12, 0, 0));
    EXPECT_FLOAT_EQ(t.position().z, -4.0f);
}

TEST_F(TweenTest, OfTwoTweensOnOneValueTheOneCreatedLaterWins) {
    Transform& t = Make("A");
    tween::LocalMoveX(t, 10, 1.0f).SetEase(Ease::Linear);
    tween::LocalMoveX(t, -10, 0.5f).SetEase(Ease::Linear);
    Frames(2);
    // The later one read its start (1.25) after the earlier one's first write, in the same frame.
    EXPECT_FLOAT_EQ(t.localPosition().x, 1.25f - 11.25f / 2);
    Frames(2);
    EXPECT_FLOAT_EQ(t.localPosition().x, -10.0f);
    Frames(1);  // the later one is done; the earlier one writes alone again
    EXPECT_FLOAT_EQ(t.localPosition().x, 6.25f);
}

TEST_F(TweenTest, AJumpPeaksAtItsPowerHalfwayThroughEachHop) {
    Transform& one = Make("One");
    Transform& two = Make("Two");
    tween::LocalJump(one, {4, 0, 0}, 2, 1, 1.0f).SetEase(Ease::Linear);
    tween::LocalJump(two, {0, 0, 0}, 3, 2, 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(two.localPosition().y, 3.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(one.localPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(one.localPosition().x, 2.0f);
    EXPECT_NEAR(two.localPosition().y, 0.0f, 1e-6f);
    Frames(4);
    EXPECT_EQ(one.localPosition(), Vector3(4, 0, 0));
    EXPECT_EQ(two.localPosition(), Vector3(0, 0, 0));
}

TEST_F(TweenTest, ARotationBeyond360SpinsWhileTheShortestOneTakesTheShortArc) {
    Transform& spinner = Make("Spinner");
    Transform& turner = Make("Turner");
    turner.SetLocalEulerAngles({0, 0, 350});
    tween::LocalRotate(spinner, {0, 0, 360}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear).SetLoops(-1);
    tween::LocalRotate(turner, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(spinner.localEulerAngles().z, 90.0f, 1e-3f);
    Frames(2);
    EXPECT_NEAR(spinner.localEulerAngles().z, 180.0f, 1e-3f);
    EXPECT_NEAR(math::Angle(turner.localRotation(), math::Identity()), 0.0f, 0.05f);
    Frames(4);
    EXPECT_NEAR(math::Angle(turner.localRotation(), math::Euler(0, 0, 10)), 0.0f, 0.05f);
    Frames(2);  // the endless spin goes on into its second turn
    EXPECT_NEAR(spinner.localEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(TweenTest, AShakeStaysWithinItsStrengthAndComesBackToRest) {
    auto run = [&](uint64_t seed) {
        Random::InitState(seed);
        Transform& t = Make("Shaken");
        t.SetLocalPosition({5, 5, 0});
        tween::ShakePosition(t, 0.5f, 2.0f, 40, 90, false, false).SetEase(Ease::Linear);
        std::vector<Vector3> path;
        for (int i = 0; i < 4; ++i) {
            loop.Frame(kFrame / 4);
            path.push_back(t.localPosition());
            EXPECT_LE(std::abs(t.localPosition().x - 5), 2.0f + 1e-4f);
            EXPECT_LE(std::abs(t.localPosition().y - 5), 2.0f + 1e-4f);
            EXPECT_FLOAT_EQ(t.localPosition().z, 0.0f);
        }
        Frames(4);
        EXPECT_EQ(t.localPosition(), Vector3(5, 5, 0));
        return path;
    };
    const auto first = run(7);
    EXPECT_NE(first[1], Vector3(5, 5, 0));
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(TweenTest, APausedTweenHoldsUntilPlayed) {
    Transform& t = Make("A");
    Tween tween = tween::LocalMoveX(t, 10, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Frames(4);
    EXPECT_FLOAT_EQ(t.localPosition().x, 2.5f);
    tween.Play();
    Frames(2);
    EXPECT_FLOAT_EQ(t.localPosition().x, 5.0f);
}

TEST_F(TweenTest, ATweenKeptAfterItsEndCanBeRestartedFromItsStart) {
    Transform& t = Make("A");
    Tween tween = tween::LocalMoveX(t, 8, 0.25f).SetEase(Ease::Linear).SetAutoKill(false).SetDelay(0.125f);
    Frames(3);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(t.localPosition().x, 8.0f);
    tween.Restart();
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);  // back at the start value it read the first time
    Frames(1);                                   // the delay counts again
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 4.0f);
}

TEST_F(TweenTest, PausingATargetsTweensHoldsThemAll) {
    Transform& a = Make("A");
    tween::LocalMoveX(a, 10, 1.0f).SetEase(Ease::Linear);
    tween::ScaleX(a, 3, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(tween::Pause(a), 2);
    Frames(2);
    EXPECT_FLOAT_EQ(a.localPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(a.localScale().x, 1.5f);
    EXPECT_EQ(tween::Play(a), 2);
    Frames(2);
    EXPECT_FLOAT_EQ(a.localPosition().x, 5.0f);
}

TEST_F(TweenTest, ATweenStartedByACallbackTakesItsFirstStepInTheNextFrame) {
    Transform& t = Make("A");
    Tween follow;
    tween::LocalMoveX(t, 10, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        follow = tween::LocalMoveX(t, 20, 0.25f).SetEase(Ease::Linear);
    });
    Frames(2);
    EXPECT_FLOAT_EQ(t.localPosition().x, 10.0f);
    EXPECT_TRUE(follow.IsPlaying());
    Frames(1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 15.0f);
}

TEST_F(TweenTest, ATweenCanKillItselfFromItsOwnCallback) {
    float value = 0;
    Tween tween;
    tween = tween::Float(0, 1, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear).OnUpdate([&] {
        if (value >= 0.25f)
            tween.Kill();
    });
    tween.OnKill(Note("kill"));
    Frames(5);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(journal, (std::vector<std::string>{"kill"}));
}

TEST_F(TweenTest, ADelayedCallRunsOnceAfterItsTime) {
    int calls = 0;
    int unscaledCalls = 0;
    Time::SetTimeScale(0);
    tween::DelayedCall(0.5f, [&] { ++calls; });
    tween::DelayedCall(
        0.5f, [&] { ++unscaledCalls; }, true);
    Frames(3);
    EXPECT_EQ(unscaledCalls, 0);
    Frames(1);
    EXPECT_EQ(unscaledCalls, 1);
    EXPECT_EQ(calls, 0);
    Time::SetTimeScale(1);
    Frames(4);
    EXPECT_EQ(calls, 1);
    Frames(4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(unscaledCalls, 1);
}

TEST_F(TweenTest, AStaleHandleIgnoresEveryCall) {
    Transform& t = Make("A");
    Tween first = tween::LocalMoveX(t, 10, 0.125f);
    Frames(1);
    ASSERT_FALSE(first.IsActive());
    Tween second = tween::LocalMoveX(t, -10, 1.0f).SetEase(Ease::Linear);  // may reuse the first's slot
    first.Kill();
    first.SetLoops(5);
    Frames(4);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
}

TEST_F(TweenTest, RunningTweensAllocateNothingFromFrameToFrame) {
    if (!testing::AllocationCounter::Available()) {
        GTEST_SKIP() << "allocations are counted in sanitized builds";
    }
    std::vector<Transform*> objects;
    float sink = 0;
    for (int i = 0; i < 50; ++i) {
        Transform& t = Make("T");
        objects.push_back(&t);
        tween::LocalMove(t, {1, 2, 3}, 5.0f).SetLoops(-1, LoopType::Yoyo);
        tween::LocalRotate(t, {0, 0, 360}, 3.0f, RotateMode::Beyond360).SetLoops(-1);
        tween::Float(0, 1, 2.0f, [&sink](float v) { sink += v; }).SetLoops(-1).OnUpdate([&sink] { sink += 1; });
    }
    for (int i = 0; i < 10; ++i) {
        Transform& t = *objects[static_cast<size_t>(i)];
        Sequence::Create()
            .Append(tween::Scale(t, 2, 0.5f))
            .Join(tween::ShakePosition(t, 0.5f, 3.0f, 20))
            .AppendCallback([&sink] { sink += 2; })
            .Append(tween::LocalJump(t, {0, 0, 0}, 1, 2, 0.5f))
            .SetLoops(-1, LoopType::Yoyo);
    }
    tweens.Advance(kFrame, kFrame);
    testing::AllocationCounter counter;
    for (int i = 0; i < 60; ++i) {
        tweens.Advance(1.0f / 60, 1.0f / 60);
    }
    EXPECT_EQ(counter.Allocations(), 0);
    EXPECT_GT(sink, 0);
}

TEST(TweenWithoutManagerTest, CreatingATweenWithNoManagerIsReportedAndHarmless) {
    LogCapture log;
    float value = 0;
    Tween tween = tween::Float(0, 1, 1.0f, [&](float v) { value = v; }).SetLoops(3);
    EXPECT_FALSE(tween.IsActive());
    tween.Kill();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no tween manager"));
}

}  // namespace
}  // namespace engine
