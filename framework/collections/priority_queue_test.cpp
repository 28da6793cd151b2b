#include "framework/collections/priority_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Corvane::Collections::PriorityQueue;

// Ordered by priority only, so the name shows which of several equal entries came out.
struct Entry {
    std::string name;
    int priority = 0;
    std::weak_ordering operator<=>(const Entry& other) const { return priority <=> other.priority; }
};

std::string DrainNames(PriorityQueue<Entry>& queue) {
    std::string order;
    while (queue.Any()) {
        order += queue.Dequeue().name;
    }
    return order;
}

TEST(PriorityQueue, DequeuesTheLargestFirst) {
    PriorityQueue<int> queue;
    for (int v : {1, 3, 2}) {
        queue.Push(v);
    }
    EXPECT_EQ(queue.Top(), 3);
    EXPECT_EQ(queue.Dequeue(), 3);
    EXPECT_EQ(queue.Dequeue(), 2);
    EXPECT_EQ(queue.Dequeue(), 1);
    EXPECT_FALSE(queue.Any());
}

struct TieCase {
    std::vector<Entry> pushed;
    const char* order;
};

TEST(PriorityQueue, EqualEntriesLeaveInTheOrderTheHeapWalkGives) {
    const TieCase cases[] = {
        {{{"A", 5}, {"B", 5}, {"C", 5}}, "ACB"},
        {{{"A", 5}, {"B", 5}, {"C", 5}, {"D", 5}, {"E", 5}}, "AEDCB"},
        {{{"a", 1}, {"b", 5}, {"c", 5}, {"d", 3}, {"e", 5}}, "becda"},
    };
    for (const auto& c : cases) {
        PriorityQueue<Entry> queue;
        for (const auto& entry : c.pushed) {
            queue.Enqueue(entry);
        }
        EXPECT_EQ(DrainNames(queue), c.order);
    }
}

TEST(PriorityQueue, KeepsItsOrderWhileItGrows) {
    std::vector<int> values(1000);
    std::iota(values.begin(), values.end(), 0);
    // A fixed scramble: 7 is coprime with 1000.
    PriorityQueue<int> queue(1);
    for (int i = 0; i < 1000; ++i) {
        queue.Push(values[static_cast<size_t>(i * 7 % 1000)]);
    }
    EXPECT_EQ(queue.Count(), 1000);
    for (int expected = 999; expected >= 0; --expected) {
        ASSERT_EQ(queue.Dequeue(), expected);
    }
}

TEST(PriorityQueue, RefillsAfterEmptying) {
    PriorityQueue<int> queue;
    queue.Push(4);
    queue.Pop();
    EXPECT_FALSE(queue.Any());
    queue.Push(1);
    queue.Push(8);
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.Top(), 8);
}

}  // namespace
