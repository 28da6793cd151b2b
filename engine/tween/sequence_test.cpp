#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so timeline positions are exact

class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() { loop.AddSystem(tweens); }

    void Frames(int n) { loop.RunFrames(n, kFrame); }
    Transform& Make(const std::string& name) { return GameObject::Create(name).transform(); }
    std::function<void()> Note(std::string what) {
        return [this, what] { journal.push_back(what + "@" + std::to_string(Time::FrameCount())); };
    }

    Scene scene;
    Loop loop{scene};
    TweenManager tweens;
    std::vector<std::string> journal;
};

TEST_F(SequenceTest, ItemsRunAtTheirPlacesOnTheTimeline) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    float f = -1;
    Sequence seq = Sequence::Create();
    seq.Append(tween::LocalMoveX(a, 8, 0.5f).SetEase(Ease::Linear))  // 0 .. 0.5
        .Join(tween::LocalMoveY(a, 4, 0.25f).SetEase(Ease::Linear))  // 0 .. 0.25
        .AppendInterval(0.25f)                                       // .. 0.75
        .AppendCallback(Note("callback"))                            // at 0.75
        .Append(tween::ScaleX(b, 2, 0.5f).SetEase(Ease::Linear))     // 0.75 .. 1.25
        .Insert(0, tween::Float(0, 1, 1.0f, [&](float v) { f = v; }).SetEase(Ease::Linear))
        .OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);

    Frames(1);
    EXPECT_EQ(a.localPosition(), Vector3(2, 2, 0));
    EXPECT_FLOAT_EQ(f, 0.125f);
    EXPECT_FLOAT_EQ(b.localScale().x, 1.0f);
    Frames(1);
    EXPECT_EQ(a.localPosition(), Vector3(4, 4, 0));
    Frames(2);
    EXPECT_EQ(a.localPosition(), Vector3(8, 4, 0));
    Frames(1);
    EXPECT_TRUE(journal.empty());
    Frames(1);  // 0.75 s
    EXPECT_EQ(journal, (std::vector<std::string>{"callback@6"}));
    EXPECT_FLOAT_EQ(b.localScale().x, 1.0f);
    Frames(2);  // 1 s
    EXPECT_FLOAT_EQ(b.localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(f, 1.0f);
    Frames(2);  // 1.25 s
    EXPECT_FLOAT_EQ(b.localScale().x, 2.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"callback@6", "complete@10"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, AFrameThatSkipsPastAnItemStillEndsItAndRunsItsCallbacksInOrder) {
    Transform& a = Make("A");
    Sequence::Create()
        .Append(tween::LocalMoveX(a, 4, 0.125f).SetEase(Ease::Linear).OnComplete(Note("first done")))
        .AppendCallback(Note("between"))
        .Append(tween::LocalMoveX(a, 8, 0.5f).SetEase(Ease::Linear).OnStart(Note("second starts")));
    loop.Frame(0.25f);
    // The first move ends at 4, then the second starts from there and has run 0.125 s of its 0.5 s.
    EXPECT_FLOAT_EQ(a.localPosition().x, 5.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"first done@1", "between@1", "second starts@1"}));
}

TEST_F(SequenceTest, AnEndlessSequenceOfRelativeMovesComesBackToTheSamePlacesEveryLoop) {
    Transform& t = Make("Bobbing");
    t.SetLocalPosition({0, 100, 0});
    Sequence::Create()
        .Append(tween::LocalMoveY(t, 25, 0.5f).SetRelative().SetEase(Ease::OutQuart))
        .Append(tween::LocalMoveY(t, -25, 0.5f).SetRelative().SetEase(Ease::InQuart))
        .SetLoops(-1);
    for (int loopIndex = 0; loopIndex < 3; ++loopIndex) {
        Frames(1);
        EXPECT_FLOAT_EQ(t.localPosition().y, 100 + 25 * (1 - 0.75f * 0.75f * 0.75f * 0.75f));
        Frames(3);
        EXPECT_FLOAT_EQ(t.localPosition().y, 125.0f);
        Frames(4);
        EXPECT_FLOAT_EQ(t.localPosition().y, 100.0f);
    }
}

TEST_F(SequenceTest, ARestartingSequenceRewindsEveryItemToItsStart) {
    Transform& t = Make("A");
    int loopsDone = 0;
    Sequence::Create()
        .Append(tween::LocalMoveX(t, 10, 0.5f).SetEase(Ease::Linear))
        .Append(tween::LocalMoveX(t, 20, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2)
        .OnStepComplete([&] { ++loopsDone; });
    Frames(8);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);  // the second loop has begun from the very start
    EXPECT_EQ(loopsDone, 1);
    Frames(1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 2.5f);
    Frames(7);
    EXPECT_FLOAT_EQ(t.localPosition().x, 20.0f);
    EXPECT_EQ(loopsDone, 2);
}

TEST_F(SequenceTest, AYoyoSequencePlaysBackwardAndPassesItsCallbacksBothWays) {
    Transform& t = Make("A");
    Sequence::Create()
        .Append(tween::LocalMoveX(t, 10, 0.5f).SetEase(Ease::Linear))
        .AppendCallback(Note("halfway"))
        .Append(tween::LocalMoveY(t, 10, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    Frames(8);
    EXPECT_EQ(t.localPosition(), Vector3(10, 10, 0));
    Frames(2);
    EXPECT_EQ(t.localPosition(), Vector3(10, 5, 0));
    Frames(4);
    EXPECT_EQ(t.localPosition(), Vector3(5, 0, 0));
    Frames(2);
    EXPECT_EQ(t.localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"halfway@4", "halfway@12"}));
}

TEST_F(SequenceTest, PrependingAnIntervalDelaysEverythingAfterIt) {
    Transform& t = Make("A");
    Sequence seq = Sequence::Create();
    seq.Append(tween::LocalMoveX(t, 4, 0.25f).SetEase(Ease::Linear)).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
    Frames(4);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 2.0f);
}

TEST_F(SequenceTest, ASequenceDelayAndNestedDelaysAddUp) {
    Transform& t = Make("A");
    Sequence::Create()
        .Append(tween::LocalMoveX(t, 4, 0.25f).SetEase(Ease::Linear).SetDelay(0.25f))
        .SetDelay(0.25f)
        .OnStart(Note("start"));
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"start@2"}));
    Frames(2);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 2.0f);
}

TEST_F(SequenceTest, ASequenceStandsForTheTargetOfItsFirstTween) {
    Transform& t = Make("A");
    Sequence seq = Sequence::Create();
    seq.Append(tween::Scale(t, 1.2f, 0.3f)).Append(tween::Scale(t, 1.0f, 0.2f)).OnKill(Note("killed"));
    Frames(1);
    EXPECT_EQ(tween::Kill(t), 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(journal, (std::vector<std::string>{"killed@1"}));
}

TEST_F(SequenceTest, ATweenJoinsOneSequenceOnlyAndNothingJoinsARunningSequence) {
    LogCapture log;
    Transform& t = Make("A");
    Tween move = tween::LocalMoveX(t, 4, 0.25f);
    Sequence first = Sequence::Create();
    Sequence second = Sequence::Create();
    first.Append(move);
    second.Append(move);
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "one sequence only"));
    Frames(1);
    first.Append(tween::LocalMoveY(t, 4, 0.25f));
    EXPECT_FLOAT_EQ(first.Duration(), 0.25f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has started"));
    move.Kill();  // a tween inside a sequence is the sequence's
    EXPECT_TRUE(move.IsActive());
}

TEST_F(SequenceTest, ASequenceNestsInsideAnother) {
    Transform& t = Make("A");
    Sequence inner = Sequence::Create();
    inner.Append(tween::LocalMoveX(t, 4, 0.25f).SetEase(Ease::Linear))
        .Append(tween::LocalMoveX(t, 0, 0.25f).SetEase(Ease::Linear))
        .SetLoops(2);
    Sequence outer = Sequence::Create();
    outer.AppendInterval(0.25f).Append(inner).AppendCallback(Note("done"));
    EXPECT_FLOAT_EQ(outer.Duration(), 1.25f);
    Frames(4);
    EXPECT_FLOAT_EQ(t.localPosition().x, 4.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(t.localPosition().x, 4.0f);  // the inner sequence's second loop
    Frames(2);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"done@10"}));
}

TEST_F(SequenceTest, ACallbackOnTheTimelineCanKillItsOwnSequence) {
    Transform& t = Make("A");
    Sequence seq = Sequence::Create();
    seq.Append(tween::LocalMoveX(t, 4, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&] { seq.Kill(); })
        .Append(tween::LocalMoveX(t, 8, 0.25f).SetEase(Ease::Linear))
        .OnComplete(Note("complete"));
    Frames(4);
    EXPECT_FLOAT_EQ(t.localPosition().x, 4.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace engine
