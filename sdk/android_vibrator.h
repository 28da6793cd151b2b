#pragma once

#include <cstdint>
#include <vector>

namespace sdk {

// The device's vibrator service, as the platform's classes expose it. A desktop has none: this records what would
// have vibrated (in the call log) and answers from the "android" section of sdk.json ("sdk_level",
// "has_amplitude_control").
class AndroidVibrator {
public:
    struct Settings {
        int sdkLevel = 33;
        bool hasAmplitudeControl = true;
    };

    // The build's platform level (android.os.Build$VERSION.SDK_INT).
    static int SdkLevel();
    static bool HasAmplitudeControl();
    // Timed vibration, and a pattern of alternating wait and vibrate milliseconds (repeat -1: once).
    static void Vibrate(int64_t milliseconds);
    static void Vibrate(const std::vector<int64_t>& pattern, int repeat);
    // Amplitude-controlled effects (level 26 and later).
    static void VibrateOneShot(int64_t milliseconds, int amplitude);
    static void VibrateWaveform(const std::vector<int64_t>& pattern, int repeat);
    // The engine's own plain vibration.
    static void EngineVibrate();

    // For tests: the device to pretend to be; Reset goes back to sdk.json.
    static void Use(Settings settings);
    static void Reset();
};

}  // namespace sdk
