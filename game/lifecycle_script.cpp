#include "game/lifecycle_script.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/text/number_text.h"
#include "engine/time/date_time.h"
#include "sdk/sdk_config.h"

std::vector<LifecycleScript::Pause> LifecycleScript::FromSdkSettings() {
    std::vector<Pause> pauses;
    const auto& raw = sdk::SdkConfig::Current().Raw();
    auto list = raw.find("lifecycle");
    if (list == raw.end()) {
        return pauses;
    }
    if (!list->is_array()) {
        engine::Log::Error(
            "SDK settings: \"lifecycle\" must be a list of {\"frame\", \"pause_seconds\"}; it is ignored");
        return pauses;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        auto frame = entry.is_object() ? entry.find("frame") : entry.end();
        auto seconds = entry.is_object() ? entry.find("pause_seconds") : entry.end();
        if (!entry.is_object() || frame == entry.end() || !frame->is_number_unsigned() || seconds == entry.end() ||
            !seconds->is_number() || seconds->get<double>() < 0) {
            engine::Log::Error("SDK settings: lifecycle entry " + std::to_string(i + 1) +
                               " needs a frame (a whole number of 0 or more) and pause_seconds (0 or more); it is "
                               "left out");
            continue;
        }
        pauses.push_back({frame->get<long>(), engine::TimeSpan::FromSeconds(seconds->get<double>())});
    }
    std::stable_sort(pauses.begin(), pauses.end(), [](const Pause& a, const Pause& b) { return a.frame < b.frame; });
    return pauses;
}

LifecycleScript::LifecycleScript(engine::Loop& loop, std::vector<Pause> pauses)
    : loop(&loop), pauses(std::move(pauses)) {}

void LifecycleScript::EndFrame() {
    ++frame;
    for (const Pause& pause : pauses) {
        if (pause.frame != frame) {
            continue;
        }
        engine::Log::Info("The application pauses for " + engine::FormatDouble(pause.length.TotalSeconds()) + " s");
        loop->SetPaused(true);
        engine::Clock::Advance(pause.length);
        loop->SetPaused(false);
    }
}
