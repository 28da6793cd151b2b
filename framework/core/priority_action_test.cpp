#include "framework/core/priority_action.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/collections/priority_queue.h"

namespace {

using Corvane::PriorityAction;

TEST(PriorityAction, ComparesByPriorityAlone) {
    const auto low = PriorityAction::Create(1, [] {});
    const auto high = PriorityAction::Create(5, nullptr);
    EXPECT_LT(low.CompareTo(high), 0);
    EXPECT_GT(high.CompareTo(low), 0);
    EXPECT_EQ(high.CompareTo(PriorityAction::Create(5, [] {})), 0);
    EXPECT_TRUE(low < high);
}

TEST(PriorityAction, InvokesItsActionWhenItHasOne) {
    int runs = 0;
    auto action = PriorityAction::Create(0, [&] { ++runs; });
    action.Invoke();
    action.SetAction(nullptr);
    action.Invoke();
    EXPECT_EQ(runs, 1);
    action.SetPriority(3);
    EXPECT_EQ(action.Priority(), 3);
}

TEST(PriorityAction, AQueueOfThemRunsTheHighestPriorityFirst) {
    Corvane::Collections::PriorityQueue<PriorityAction> queue;
    std::string order;
    queue.Enqueue(PriorityAction::Create(0, [&] { order += "banner "; }));
    queue.Enqueue(PriorityAction::Create(2, [&] { order += "rewarded "; }));
    queue.Enqueue(PriorityAction::Create(1, [&] { order += "interstitial "; }));
    while (queue.Any()) {
        queue.Dequeue().Invoke();
    }
    EXPECT_EQ(order, "rewarded interstitial banner ");
}

}  // namespace
