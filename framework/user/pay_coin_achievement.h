#pragma once

#include <string>

#include "framework/user/achievement_base.h"

namespace Corvane::User {

// An item bought with the player records' virtual coin named by paramName, at the price value. The service unlocks
// it only through a purchase; the condition checks never do.
class PayCoinAchievement : public AchievementBase {
  public:
    // "ShopItem_{item}_{coin}_{price}".
    std::string GetKey(bool refresh) override;
    // The price.
    std::string GetDescription() override;
    bool IsCompleted(int32_t, const std::string&) override { return false; }
    // "{balance}/{price}".
    std::string GetRatioText() override;
    // 1 once bought; else balance over price.
    float GetRatio() override;

    const std::string& ItemName() const { return itemName; }
    // The coin's balance in the player records, looked up by name each time, so a record started anew is seen.
    int64_t Balance() const;

    TUNDRIX_JSON_FIELDS(PayCoinAchievement, paramName, howToUnlockText, value, isUnlocked, itemName)

  private:
    std::string itemName;
};

}  // namespace Corvane::User
