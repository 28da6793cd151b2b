#include "services/analytics/my_analytics_manager.h"

const MyAnalyticsManager::Key& MyAnalyticsManager::Keys::UnlockSkinCount() {
    static const Corvane::Analytics::EventKey<int32_t> eventKey(MyAnalyticsManager::EventName, "unlock_skin_count");
    static const Key key{"unlock_skin_count", eventKey};
    return key;
}
