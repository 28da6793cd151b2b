#pragma once

#include <memory>
#include <string>

#include "framework/user/achievement_base.h"
#include "framework/user/achievement_system/achievement.h"

namespace Corvane::User {

// An authored unlock condition that stands for a code-defined achievement, linked at start-up by its owner.
// Everything forwards to that achievement; the achievement service never unlocks a wrapper itself. Until it is
// linked a wrapper reads as locked, with no key and no progress.
class AchievementWrapper : public AchievementBase {
  public:
    std::string GetKey(bool refresh) override;
    std::string GetDescription() override;
    bool IsUnlocked() const override;
    bool IsCompleted(int32_t, const std::string&) override { return false; }
    std::string GetRatioText() override;
    float GetRatio() override;

    std::shared_ptr<AchievementSystem::Achievement> NewAchievement;

    TUNDRIX_JSON_FIELDS(AchievementWrapper, paramName, howToUnlockText, value, isUnlocked)
};

}  // namespace Corvane::User
