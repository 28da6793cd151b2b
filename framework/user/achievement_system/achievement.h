#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace Corvane::User::AchievementSystem {

// One achievement defined in code: a key unique within its group, a text for the player and a condition over the
// game's state. Only the achieved flag is stored; everything else is given anew by its owner at every launch.
class Achievement {
  public:
    using Condition = std::function<bool()>;
    using Listener = std::function<void(Achievement&)>;

    Achievement() = default;
    Achievement(std::string key, std::string groupName, std::string description, Condition achievingCondition);
    virtual ~Achievement() = default;

    // True when not yet achieved and the condition holds; the condition is evaluated anew on every call.
    virtual bool CanUnlockFirst() const;
    // The stored fields as JSON, {"isAchieved":true} for this class; a derived kind adds its own after them.
    virtual engine::Json StoredForm() const;

    void SetConstData(std::string key, std::string groupName, std::string description, Condition achievingCondition);

    // Achieves when CanUnlockFirst; otherwise does nothing and gives false.
    bool TryAchieving();

    // Each returns the achievement itself, so that calls chain.
    Achievement& AddListenerOnAchieved(Listener listener);
    Achievement& RegisterRatioTextFunc(std::function<std::string()> func);
    Achievement& RegisterRatioFunc(std::function<float()> func);

    // The registered progress; 0 and an empty text until the owner registers its functions.
    float Ratio() const;
    std::string RatioText() const;

    const std::string& Key() const { return key; }
    const std::string& Description() const { return description; }
    const std::string& GroupName() const { return groupName; }
    bool IsAchieved() const { return isAchieved; }

    // The analytics id: the key alone without a group, else "{group}_{key}".
    std::string EventId() const;

    TUNDRIX_JSON_FIELDS(Achievement, isAchieved)

  protected:
    friend class AchievementManager;

    // Sets the flag, tells the listeners in the order added and sends the unlock event.
    void Achieve();

    bool isAchieved = false;

  private:
    std::string key;
    std::string description;
    Condition achievingCondition;
    std::function<std::string()> makeRatioText;
    std::function<float()> makeRatio;
    std::string groupName;
    std::vector<Listener> onAchieved;
};

}  // namespace Corvane::User::AchievementSystem
