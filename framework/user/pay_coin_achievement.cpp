#include "framework/user/pay_coin_achievement.h"

#include "engine/log/format.h"
#include "framework/user/user_data_manager.h"

namespace Corvane::User {

std::string PayCoinAchievement::GetKey(bool refresh) {
    if (refresh || key.empty()) {
        key = engine::Format("ShopItem_{0}_{1}_{2}", itemName, paramName, value);
    }
    return key;
}

std::string PayCoinAchievement::GetDescription() {
    return engine::Format("{0}", value);
}

int64_t PayCoinAchievement::Balance() const {
    return UserDataManager::Instance().GetVirtualCoin(paramName).current;
}

std::string PayCoinAchievement::GetRatioText() {
    return engine::Format("{0}/{1}", Balance(), value);
}

float PayCoinAchievement::GetRatio() {
    if (IsUnlocked() || value <= 0) {
        return 1.0f;
    }
    return static_cast<float>(Balance()) / static_cast<float>(value);
}

}  // namespace Corvane::User
