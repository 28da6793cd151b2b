#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "framework/core/settings_object.h"

namespace Corvane::Vibration {

// Named kinds of haptic feedback turned into device vibrations, under the player's switch (kept enciphered).
class VibrationManager : public SettingsObject<VibrationManager> {
public:
    static constexpr std::string_view TypeName = "VibrationManager";
    static constexpr const char* VibrationKey = "Vibration";

    static constexpr int64_t DurationForSelectionChange = 15;  // milliseconds
    static constexpr int64_t DurationForImpactLight = 20;
    static constexpr int64_t DurationForImpactMedium = 30;
    static constexpr int64_t DurationForImpactHeavy = 40;
    // Alternating wait and vibrate, in milliseconds, played once.
    static inline const std::vector<int64_t> PatternForNotificationSuccess{0, 15, 60, 15};
    static inline const std::vector<int64_t> PatternForNotificationWarning{0, 15, 120, 15};
    static inline const std::vector<int64_t> PatternForNotificationFailure{0, 15, 50, 15, 50, 20};
    static constexpr int defaultAmplitude = 45;  // on the device's scale of 1 to 255

    enum class VibrationType {
        SelectionChange = 0,
        ImpactLight = 1,
        ImpactMedium = 2,
        ImpactHeavy = 3,
        NotificationSuccess = 4,
        NotificationWarning = 5,
        NotificationFailure = 6,
        EngineVibrate = 7,
    };

    // Authored in the settings asset.
    bool enableDefault = false;
    bool selectionChange = false;
    bool impactLight = false;
    bool impactMedium = false;
    bool impactHeavy = false;
    bool notificationSuccess = false;
    bool notificationWarning = false;
    bool notificationFailure = false;
    bool isNewAndroidVibrator = true;

    void Init() override;
    bool Enable() const { return enable; }
    void SetEnable(bool value);
    // False when vibration is off or the kind is not enabled.
    bool Vibrate(VibrationType type);
    bool IsSetType(VibrationType type) const;
    // Whether vibration is available at all: always.
    static bool IsSupported() { return true; }
    // Whether the device's vibrator takes amplitude-controlled effects (platform level 26 or later).
    static bool IsAmplitudeSupported() { return amplitudeSupported; }

    TUNDRIX_JSON_FIELDS(VibrationManager, enableDefault, selectionChange, impactLight, impactMedium, impactHeavy,
                        notificationSuccess, notificationWarning, notificationFailure, isNewAndroidVibrator)

private:
    void OneShot(int64_t milliseconds) const;
    void Pattern(const std::vector<int64_t>& pattern) const;

    bool enable = false;
    static inline bool amplitudeSupported = false;
};

}  // namespace Corvane::Vibration
