#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "framework/core/settings_object.h"
#include "services/cross_promotion/cross_promotion_ad_setting.h"

namespace Corvane::CrossPromotion {

// The maker's other apps that the title screen's panel promotes, taken in turn from a random start, with what the
// tracking links carry: the platform's name and the device's advertising identifier.
class CrossPromotionAdManager : public SettingsObject<CrossPromotionAdManager> {
  public:
    static constexpr std::string_view TypeName = "CrossPromotionAdManager";
    static constexpr float AdIdPollSeconds = 1;

    // Authored; an empty list when not set.
    CrossPromotionAdSettings presetCrossPromotionAdSettings;

    CrossPromotionAdManager() = default;
    CrossPromotionAdManager(const CrossPromotionAdManager&) = delete;
    CrossPromotionAdManager& operator=(const CrossPromotionAdManager&) = delete;
    ~CrossPromotionAdManager() override;

    void Init() override;
    // The entries for apps other than this one, and a random start among them.
    void LoadData();
    void LoadDeviceInformation();
    void LoadPlatform();
    // Polls, at once and then every second, until the ad service knows the advertising identifier.
    void LoadAdID();

    // The entry after the last one shown (wrapping); none when there is none.
    std::optional<CrossPromotionAdSetting> GetNextAvailableCrossPromotionAdSetting();

    const std::vector<CrossPromotionAdSetting>& AvailableSettings() const { return availableCrossPromotionAdSettings; }
    int CurrentIndex() const { return currentCrossPromotionAdIndex; }
    const std::string& AdvertisingId() const { return advertisingId; }
    const std::string& PlatformString() const { return platformString; }

    TUNDRIX_JSON_FIELDS(CrossPromotionAdManager, presetCrossPromotionAdSettings)

  private:
    std::vector<CrossPromotionAdSetting> availableCrossPromotionAdSettings;
    int currentCrossPromotionAdIndex = 0;
    std::string advertisingId;
    std::string platformString;
    engine::RoutineHandle loadAdIdRoutine;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Corvane::CrossPromotion
