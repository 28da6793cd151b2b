#include "engine/rx/reactive_property.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::rx::Disposable;
using engine::rx::ReactiveProperty;

using Log = std::vector<std::string>;

std::string Entry(const char* who, int value) { return std::string(who) + std::to_string(value); }

TEST(ReactiveProperty, NewSubscriberHearsTheCurrentValueAtOnce) {
    ReactiveProperty<int> property(7);
    Log log;
    property.Subscribe([&](int v) { log.push_back(Entry("a", v)); });
    EXPECT_EQ(log, (Log{"a7"}));
    property.AsObservable().Subscribe([&](int v) { log.push_back(Entry("b", v)); });
    EXPECT_EQ(log, (Log{"a7", "b7"}));
}

TEST(ReactiveProperty, NotifiesOnlyWhenSetToADifferentValueUnlessForced) {
    ReactiveProperty<int> property(1);
    Log log;
    property.Subscribe([&](int v) { log.push_back(Entry("a", v)); });
    property.SetValue(1);
    property.SetValue(2);
    property.SetValue(2);
    property.SetValueAndForceNotify(2);
    EXPECT_EQ(log, (Log{"a1", "a2", "a2"}));
    EXPECT_EQ(property.Value(), 2);
}

TEST(ReactiveProperty, NotANumberSetTwiceIsNoChange) {
    ReactiveProperty<float> property(0.0f);
    int calls = 0;
    property.Subscribe([&](float) { ++calls; });
    property.SetValue(NAN);
    property.SetValue(NAN);
    property.SetValue(-0.0f);  // equal to 0 by ==, but NaN is current
    property.SetValue(0.0f);
    EXPECT_EQ(calls, 3);
}

TEST(ReactiveProperty, SetFromInsideASubscriberIsDeliveredNestedBeforeTheOuterValueGoesOn) {
    ReactiveProperty<int> property(0);
    Log log;
    property.Subscribe([&](int v) {
        log.push_back(Entry("a", v));
        if (v > 3) {
            property.SetValue(3);
        }
    });
    property.Subscribe([&](int v) { log.push_back(Entry("b", v)); });
    log.clear();
    property.SetValue(5);
    EXPECT_EQ(log, (Log{"a5", "a3", "b3", "b5"}));
    EXPECT_EQ(property.Value(), 3);
}

TEST(ReactiveProperty, SubscriberThatChangesTheValueOnItsFirstCallHearsTheChange) {
    ReactiveProperty<int> property(10);
    Log log;
    property.Subscribe([&](int v) { log.push_back(Entry("a", v)); });
    property.Subscribe([&](int v) {
        log.push_back(Entry("b", v));
        if (v == 10) {
            property.SetValue(0);
        }
    });
    EXPECT_EQ(log, (Log{"a10", "b10", "a0", "b0"}));
}

TEST(ReactiveProperty, SubscriberAddedDuringANotificationHearsTheCurrentValueButNotThatNotification) {
    ReactiveProperty<int> property(0);
    Log log;
    property.Subscribe([&](int v) {
        log.push_back(Entry("a", v));
        if (v == 1) {
            property.Subscribe([&](int w) { log.push_back(Entry("late", w)); });
        }
    });
    property.Subscribe([&](int v) { log.push_back(Entry("b", v)); });
    property.SetValue(1);
    property.SetValue(2);
    EXPECT_EQ(log, (Log{"a0", "b0", "a1", "late1", "b1", "a2", "b2", "late2"}));
}

TEST(ReactiveProperty, DisposedSubscriberHearsNoMoreChanges) {
    ReactiveProperty<std::string> property("x");
    Log log;
    Disposable handle = property.Subscribe([&](const std::string& v) { log.push_back("a" + v); });
    property.SetValue("y");
    handle.Dispose();
    property.SetValue("z");
    EXPECT_EQ(log, (Log{"ax", "ay"}));
    EXPECT_FALSE(property.HasObservers());
}

}  // namespace
