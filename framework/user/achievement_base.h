#pragma once

#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace Corvane::User {

// An authored unlock condition: a target value, an optional parameter name and a text telling how to unlock it.
// The asset's own flag is only a mirror: the achievement service locks every asset at start-up and unlocks those
// whose key it has stored.
class AchievementBase {
  public:
    virtual ~AchievementBase() = default;

    // The key the service stores; computed once and cached unless refresh asks for it anew.
    virtual std::string GetKey(bool refresh) = 0;
    // howToUnlockText when authored, else "{value} {paramName} in a game".
    virtual std::string GetDescription();
    virtual bool IsUnlocked() const { return isUnlocked; }
    // Whether a measured value (of the parameter named key, for the kinds that have one) meets the condition.
    virtual bool IsCompleted(int32_t value, const std::string& key) = 0;
    virtual std::string GetRatioText() = 0;
    virtual float GetRatio() = 0;

    void Lock() { isUnlocked = false; }
    void Unlock() { isUnlocked = true; }

    const std::string& ParamName() const { return paramName; }
    void SetParamName(std::string name) { paramName = std::move(name); }
    int32_t Value() const { return value; }
    const std::string& HowToUnlockText() const { return howToUnlockText; }

    TUNDRIX_JSON_FIELDS(AchievementBase, paramName, howToUnlockText, value, isUnlocked)

  protected:
    std::string key;  // the cached key, not stored
    std::string paramName;
    std::string howToUnlockText;
    int32_t value = 0;  // the target
    bool isUnlocked = false;
};

}  // namespace Corvane::User
