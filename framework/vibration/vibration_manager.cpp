#include "framework/vibration/vibration_manager.h"

#include "framework/storage/player_prefs.h"
#include "sdk/android_vibrator.h"

namespace Corvane::Vibration {
namespace {
// The first platform level with amplitude-controlled effects.
constexpr int kEffectsLevel = 26;
}  // namespace

void VibrationManager::Init() {
    if (IsInitialized()) {
        return;
    }
    SetInitialized(true);
    enable = IOUtility::PlayerPrefs::LoadEncryptedBool(VibrationKey, enableDefault);
    amplitudeSupported = sdk::AndroidVibrator::SdkLevel() >= kEffectsLevel && sdk::AndroidVibrator::HasAmplitudeControl();
}

void VibrationManager::SetEnable(bool value) {
    IOUtility::PlayerPrefs::SaveEncryptedBool(VibrationKey, value);
    enable = value;
}

bool VibrationManager::IsSetType(VibrationType type) const {
    switch (type) {
        case VibrationType::SelectionChange:
            return selectionChange;
        case VibrationType::ImpactLight:
            return impactLight;
        case VibrationType::ImpactMedium:
            return impactMedium;
        case VibrationType::ImpactHeavy:
            return impactHeavy;
        case VibrationType::NotificationSuccess:
        case VibrationType::NotificationWarning:
        case VibrationType::NotificationFailure:
            return notificationSuccess || notificationWarning || notificationFailure;
        case VibrationType::EngineVibrate:
            return true;
    }
    return false;
}

void VibrationManager::OneShot(int64_t milliseconds) const {
    if (isNewAndroidVibrator && amplitudeSupported) {
        sdk::AndroidVibrator::VibrateOneShot(milliseconds, defaultAmplitude);
    } else {
        sdk::AndroidVibrator::Vibrate(milliseconds);
    }
}

void VibrationManager::Pattern(const std::vector<int64_t>& pattern) const {
    if (isNewAndroidVibrator && amplitudeSupported) {
        sdk::AndroidVibrator::VibrateWaveform(pattern, -1);
    } else {
        sdk::AndroidVibrator::Vibrate(pattern, -1);
    }
}

bool VibrationManager::Vibrate(VibrationType type) {
    if (!enable || !IsSetType(type)) {
        return false;
    }
    switch (type) {
        case VibrationType::SelectionChange:
            if (selectionChange) OneShot(DurationForSelectionChange);
            break;
        case VibrationType::ImpactLight:
            if (impactLight) OneShot(DurationForImpactLight);
            break;
        case VibrationType::ImpactMedium:
            if (impactMedium) OneShot(DurationForImpactMedium);
            break;
        case VibrationType::ImpactHeavy:
            if (impactHeavy) OneShot(DurationForImpactHeavy);
            break;
        case VibrationType::NotificationSuccess:
            if (notificationSuccess) Pattern(PatternForNotificationSuccess);
            break;
        case VibrationType::NotificationWarning:
            if (notificationWarning) Pattern(PatternForNotificationWarning);
            break;
        case VibrationType::NotificationFailure:
            if (notificationFailure) Pattern(PatternForNotificationFailure);
            break;
        case VibrationType::EngineVibrate:
            sdk::AndroidVibrator::EngineVibrate();
            break;
    }
    return true;
}

}  // namespace Corvane::Vibration
