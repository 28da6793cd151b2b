/*
 * Decides when an achievement unlocks and carries the unlock through. TryAchieving asks
 * CanUnlockFirst, and on a yes Achieve sets the flag, calls the listeners and sends the analytics
 * event, in that order. Progress is separate: Ratio and RatioText just call the owner's functions
 * and have no say in unlocking.
 */
#include "framework/user/achievement_system/achievement.h"

#include "engine/log/format.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/default_event_keys.h"

namespace Corvane::User::AchievementSystem {

Achievement::Achievement(std::string key, std::string groupName, std::string description,
                         Condition achievingCondition) {
    SetConstData(std::move(key), std::move(groupName), std::move(description), std::move(achievingCondition));
}

void Achievement::SetConstData(std::string key, std::string groupName, std::string description,
                               Condition achievingCondition) {
    this->key = std::move(key);
    this->groupName = std::move(groupName);
    this->description = std::move(description);
    this->achievingCondition = std::move(achievingCondition);
}

bool Achievement::CanUnlockFirst() const {
    // The flag is tested first, so the condition no longer runs once achieved. An empty condition
    // counts as not met, where calling it would throw.
    return !isAchieved && achievingCondition && achievingCondition();
}

engine::Json Achievement::StoredForm() const {
    return engine::Json(*this);
}

bool Achievement::TryAchieving() {
    if (!CanUnlockFirst()) {
        return false;
    }
    Achieve();
    return true;
}

void Achievement::Achieve() {
    // Set before the listeners run, so that the entry written by the manager's listener says true
    // and a listener calling TryAchieving again gets false instead of recursing.
    isAchieved = true;
    // A listener added by another listener is heard from the next achieving on.
    const auto listeners = onAchieved;
    for (const auto& listener : listeners) {
        if (listener) {
            listener(*this);
        }
    }
    Analytics::AnalyticsManager::Instance().SendEvent(Analytics::DefaultEventKeys::UnlockGroupAchievementKey(),
                                                      groupName, EventId());
}

std::string Achievement::EventId() const {
    // Differs from the store's entry key when there is no group: "solo" stays "solo" here but is
    // stored under "_solo".
    return groupName.empty() ? key : engine::Format("{0}_{1}", groupName, key);
}

Achievement& Achievement::AddListenerOnAchieved(Listener listener) {
    onAchieved.push_back(std::move(listener));
    return *this;
}

Achievement& Achievement::RegisterRatioTextFunc(std::function<std::string()> func) {
    makeRatioText = std::move(func);
    return *this;
}

Achievement& Achievement::RegisterRatioFunc(std::function<float()> func) {
    makeRatio = std::move(func);
    return *this;
}

float Achievement::Ratio() const {
    return makeRatio ? makeRatio() : 0.0f;
}

std::string Achievement::RatioText() const {
    return makeRatioText ? makeRatioText() : std::string();
}

}  // namespace Corvane::User::AchievementSystem
