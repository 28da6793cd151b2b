#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/frame_timers.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/subject.h"
#include "engine/time/time.h"

namespace {

using engine::FrameTimers;
using engine::Time;
using engine::rx::Disposable;
using engine::rx::Merge;
using engine::rx::ReactiveProperty;
using engine::rx::Subject;
using engine::rx::Unit;

using Log = std::vector<std::string>;

class Operators : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        FrameTimers::Clear();
    }
    void TearDown() override { FrameTimers::Clear(); }

    // One frame of the loop as far as the timers see it: the clock moves, then the timers tick.
    static void StepFrame(double seconds = 0.1, double realSeconds = 0.1) {
        auto& t = Time::Mutable();
        t.frameCount += 1;
        t.time += seconds;
        t.unscaledTime += realSeconds;
        FrameTimers::Tick();
    }

    Log log;
    auto Record(const char* who) {
        return [this, who](int v) { log.push_back(std::string(who) + std::to_string(v)); };
    }
    auto RecordEnd(const char* who) {
        return [this, who] { log.push_back(std::string(who) + " end"); };
    }
};

TEST_F(Operators, FirstPassesOneValueThenEnds) {
    Subject<int> subject;
    Disposable handle = subject.AsObservable().First().Subscribe(Record("a"), RecordEnd("a"));
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log, (Log{"a1", "a end"}));
    EXPECT_TRUE(handle.IsDisposed());
    EXPECT_FALSE(subject.HasObservers());
}

TEST_F(Operators, FirstOfAPropertyIsItsCurrentValue) {
    ReactiveProperty<int> property(4);
    property.First().Subscribe(Record("a"));
    property.SetValue(5);
    EXPECT_EQ(log, (Log{"a4"}));
    EXPECT_FALSE(property.HasObservers());
}

TEST_F(Operators, FirstIgnoresAValueRaisedFromItsOwnSubscriber) {
    Subject<int> subject;
    subject.First().Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        subject.OnNext(v + 1);
    });
    subject.OnNext(1);
    EXPECT_EQ(log, (Log{"a1"}));
}

TEST_F(Operators, FirstDisposedBeforeAValueHearsNothing) {
    Subject<int> subject;
    subject.First().Subscribe(Record("a")).Dispose();
    subject.OnNext(1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(subject.HasObservers());
}

TEST_F(Operators, MergePassesValuesAsTheyArriveAndEndsWhenAllSourcesEnd) {
    Subject<int> a;
    Subject<int> b;
    Merge(a, b).Subscribe(Record("m"), RecordEnd("m"));
    a.OnNext(1);
    b.OnNext(2);
    a.OnNext(3);
    a.OnCompleted();
    b.OnNext(4);
    EXPECT_EQ(log, (Log{"m1", "m2", "m3", "m4"}));
    b.OnCompleted();
    EXPECT_EQ(log.back(), "m end");
}

TEST_F(Operators, MergeOfPropertiesHearsTheirValuesInTheOrderGivenAndDisposingLeavesThemAll) {
    ReactiveProperty<int> first(1);
    ReactiveProperty<int> second(2);
    Subject<int> third;
    Disposable handle = Merge(second, first, third.AsObservable()).Subscribe(Record("m"));
    EXPECT_EQ(log, (Log{"m2", "m1"}));
    handle.Dispose();
    first.SetValue(9);
    third.OnNext(9);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(first.HasObservers());
    EXPECT_FALSE(second.HasObservers());
    EXPECT_FALSE(third.HasObservers());
}

TEST_F(Operators, WhereAndSelectFilterAndMapInChainOrder) {
    Subject<int> subject;
    std::vector<std::string> texts;
    subject.Where([](int v) { return v % 2 == 0; })
        .Select([](int v) { return "#" + std::to_string(v * 10); })
        .Subscribe([&](const std::string& s) { texts.push_back(s); });
    subject.Select([] { return Unit{}; }).Subscribe([&] { texts.push_back("tick"); });
    for (int v = 1; v <= 4; ++v) {
        subject.OnNext(v);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"tick", "#20", "tick", "tick", "#40", "tick"}));
}

TEST_F(Operators, DelayFrameDeliversOnTheTickOfTheFrameThatManyFramesLater) {
    Subject<int> subject;
    subject.DelayFrame(2).Subscribe(Record("d"), RecordEnd("d"));
    subject.OnNext(1);  // during frame 0: due at the tick of frame 2
    StepFrame();
    subject.OnNext(2);  // during frame 1: due at frame 3
    subject.OnCompleted();
    EXPECT_TRUE(log.empty());
    StepFrame();
    EXPECT_EQ(log, (Log{"d1"}));
    StepFrame();
    EXPECT_EQ(log, (Log{"d1", "d2", "d end"}));
}

TEST_F(Operators, DelayFrameOfZeroWaitsForTheNextTick) {
    Subject<int> subject;
    subject.DelayFrame(0).Subscribe(Record("d"));
    subject.OnNext(1);
    EXPECT_TRUE(log.empty());
    StepFrame();
    EXPECT_EQ(log, (Log{"d1"}));
}

TEST_F(Operators, DisposingADelayDropsWhatIsWaiting) {
    Subject<int> subject;
    Disposable handle = subject.DelayFrame(1).Subscribe(Record("d"));
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(FrameTimers::Pending(), 2u);
    handle.Dispose();
    EXPECT_EQ(FrameTimers::Pending(), 0u);
    StepFrame();
    subject.OnNext(3);
    StepFrame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(subject.HasObservers());
}

TEST_F(Operators, DelayFollowsGameTimeAndItsUnscaledFormRealTime) {
    Subject<int> subject;
    subject.Delay(0.25).Subscribe(Record("game"));
    subject.Delay(0.25, true).Subscribe(Record("real"));
    subject.OnNext(1);
    // Game time slowed to a thousandth: real time runs on.
    StepFrame(0.0001, 0.2);
    EXPECT_TRUE(log.empty());
    StepFrame(0.0001, 0.2);
    EXPECT_EQ(log, (Log{"real1"}));
    StepFrame(0.2, 0.2);
    EXPECT_EQ(log, (Log{"real1"}));
    StepFrame(0.05, 0.05);
    EXPECT_EQ(log, (Log{"real1", "game1"}));
}

TEST_F(Operators, DisposingFromInsideADelayedDeliveryStopsTheRest) {
    Subject<int> subject;
    Disposable handle;
    handle = subject.DelayFrame(1).Subscribe([&](int v) {
        log.push_back("d" + std::to_string(v));
        handle.Dispose();
    });
    subject.OnNext(1);
    subject.OnNext(2);
    StepFrame();
    EXPECT_EQ(log, (Log{"d1"}));
    EXPECT_EQ(FrameTimers::Pending(), 0u);
}

}  // namespace
