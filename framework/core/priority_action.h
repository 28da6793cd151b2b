#pragma once

#include <compare>
#include <functional>
#include <utility>

namespace Corvane {

// An action with a priority, ordered by the priority alone (ascending), so that a greatest-first queue runs the
// highest priority first. The ad service keeps its pending loads in such a queue.
class PriorityAction {
public:
    PriorityAction() = default;
    PriorityAction(int priority, std::function<void()> action) : priority(priority), action(std::move(action)) {}

    static PriorityAction Create(int priority, std::function<void()> action) {
        return PriorityAction(priority, std::move(action));
    }

    int Priority() const { return priority; }
    void SetPriority(int value) { priority = value; }
    const std::function<void()>& Action() const { return action; }
    void SetAction(std::function<void()> value) { action = std::move(value); }

    // Runs the action when there is one.
    void Invoke() const {
        if (action) {
            action();
        }
    }

    // Negative, zero or positive as this priority is below, equal to or above the other's.
    int CompareTo(const PriorityAction& other) const { return priority < other.priority ? -1 : priority > other.priority; }
    std::weak_ordering operator<=>(const PriorityAction& other) const { return priority <=> other.priority; }

private:
    int priority = 0;
    std::function<void()> action;
};

}  // namespace Corvane
