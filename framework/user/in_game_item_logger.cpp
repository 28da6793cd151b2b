#include "framework/user/in_game_item_logger.h"

#include "services/analytics/analytics_manager.h"
#include "services/analytics/default_event_keys.h"

namespace Corvane::User {

using Analytics::AnalyticsManager;
using Analytics::DefaultEventKeys;

InGameItemLogger& InGameItemLogger::Instance() {
    static InGameItemLogger logger;
    return logger;
}

void InGameItemLogger::GetItem(const std::string& itemType, const std::string& itemId, int32_t quantity) {
    if (quantity > 0) {
        if (!logOmmitTypeForGet.contains(itemType)) {
            AnalyticsManager::Instance().SendEvent(DefaultEventKeys::CreateGetAnyItemEventKey(itemType), itemId, quantity);
        }
    } else if (quantity < 0) {
        if (!logOmmitTypeForConsume.contains(itemType)) {
            AnalyticsManager::Instance().SendEvent(DefaultEventKeys::CreateConsumeAnyItemEventKey(itemType), itemId,
                                                   quantity);
        }
    }
}

void InGameItemLogger::ConsumeItem(const std::string& itemType, const std::string& itemId, int32_t quantity) {
    GetItem(itemType, itemId, -quantity);
}

void InGameItemLogger::GetSkin(const std::string& skinId) { GetItem("skin", skinId, 1); }

void InGameItemLogger::GetVirtualCoin(int32_t amount) { GetVirtualCoin(std::string(DefaultCoinType), amount); }

void InGameItemLogger::GetVirtualCoin(const std::string& coinType, int32_t amount) {
    GetItem("virtualcoin", coinType, amount);
}

void InGameItemLogger::ConsumeVirtualCoin(int32_t amount) { GetVirtualCoin(std::string(DefaultCoinType), -amount); }

void InGameItemLogger::ConsumeVirtualCoin(const std::string& coinType, int32_t amount) {
    GetVirtualCoin(coinType, -amount);
}

}  // namespace Corvane::User
