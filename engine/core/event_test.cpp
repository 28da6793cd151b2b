#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(EventTest, ListenersHearARaiseInTheOrderTheyWereAddedAndRemovedOnesHearNoMore) {
    Event<int> event;
    std::vector<std::string> heard;
    event.AddListener([&](int v) { heard.push_back("a" + std::to_string(v)); });
    const auto b = event.AddListener([&](int v) { heard.push_back("b" + std::to_string(v)); });
    event.AddListener([&](int v) { heard.push_back("c" + std::to_string(v)); });
    event.Invoke(1);
    event.RemoveListener(b);
    event.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(EventTest, AListenerAddedOrRemovedDuringARaiseTakesEffectFromTheNextRaise) {
    Event<> event;
    std::vector<std::string> heard;
    Event<>::Id second = 0;
    bool changed = false;
    event.AddListener([&] {
        heard.push_back("first");
        if (!changed) {
            changed = true;
            event.RemoveListener(second);  // still hears this raise
            event.AddListener([&] { heard.push_back("added"); });  // hears only the next
        }
    });
    second = event.AddListener([&] { heard.push_back("second"); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first", "added"}));
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(EventTest, ARaiseInsideAListenerIsANextRaiseAndSeesTheChangesMadeBeforeIt) {
    Event<int> event;
    std::vector<std::string> heard;
    Event<int>::Id second = 0;
    event.AddListener([&](int depth) {
        heard.push_back("first" + std::to_string(depth));
        if (depth == 0) {
            event.RemoveListener(second);
            event.Invoke(1);
        }
    });
    second = event.AddListener([&](int depth) { heard.push_back("second" + std::to_string(depth)); });
    event.Invoke(0);
    // The inner raise began after the removal; the outer one before it.
    EXPECT_EQ(heard, (std::vector<std::string>{"first0", "first1", "second0"}));
}

TEST(EventTest, RemovingEveryListenerDuringARaiseLetsThatRaiseFinish) {
    Event<> event;
    int heard = 0;
    event.AddListener([&] {
        ++heard;
        event.RemoveAllListeners();
    });
    event.AddListener([&] { ++heard; });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

}  // namespace
}  // namespace engine
