#include "sdk/android_vibrator.h"

#include <optional>

#include "sdk/call_log.h"
#include "sdk/sdk_config.h"

namespace sdk {
namespace {

std::optional<AndroidVibrator::Settings>& Override() {
    static std::optional<AndroidVibrator::Settings> settings;
    return settings;
}

AndroidVibrator::Settings Current() {
    if (Override()) {
        return *Override();
    }
    AndroidVibrator::Settings s;
    const auto& config = SdkConfig::Current();
    if (const auto* level = config.Find("android", "sdk_level"); level && level->is_number_integer()) {
        s.sdkLevel = level->get<int>();
    }
    if (const auto* amp = config.Find("android", "has_amplitude_control"); amp && amp->is_boolean()) {
        s.hasAmplitudeControl = amp->get<bool>();
    }
    return s;
}

}  // namespace

int AndroidVibrator::SdkLevel() { return Current().sdkLevel; }

bool AndroidVibrator::HasAmplitudeControl() { return Current().hasAmplitudeControl; }

void AndroidVibrator::Vibrate(int64_t milliseconds) {
    CallLog::Append("vibrator", "vibrate", {{"milliseconds", milliseconds}});
}

void AndroidVibrator::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    CallLog::Append("vibrator", "vibrate_pattern", {{"pattern", pattern}, {"repeat", repeat}});
}

void AndroidVibrator::VibrateOneShot(int64_t milliseconds, int amplitude) {
    CallLog::Append("vibrator", "one_shot", {{"milliseconds", milliseconds}, {"amplitude", amplitude}});
}

void AndroidVibrator::VibrateWaveform(const std::vector<int64_t>& pattern, int repeat) {
    CallLog::Append("vibrator", "waveform", {{"pattern", pattern}, {"repeat", repeat}});
}

void AndroidVibrator::EngineVibrate() { CallLog::Append("vibrator", "engine_vibrate"); }

void AndroidVibrator::Use(Settings settings) { Override() = settings; }

void AndroidVibrator::Reset() { Override().reset(); }

}  // namespace sdk
