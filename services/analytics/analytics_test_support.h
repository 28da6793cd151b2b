#pragma once

// Fixtures for tests of the analytics pipeline. Header only; not part of the program.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "framework/core/settings_object.h"
#include "framework/storage/test_storage.h"
#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/test_support.h"
#include "sdk/worker.h"
#include "services/analytics/analytics_manager.h"

namespace Corvane::Analytics::testing {

// What one adapter received: the event name and each value as text with its declared type.
struct ReceivedEvent {
    std::string name;
    std::vector<EventValue> values;
};

class RecordingAdapter final : public AnalyticsAdapter {
public:
    bool DoSendEvent(const IEventKey& key, std::span<const EventValue> parameters) override {
        received.push_back({key.EventName(), {parameters.begin(), parameters.end()}});
        return true;
    }
    std::string_view TypeName() const override { return "RecordingAdapter"; }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : received) names.push_back(e.name);
        return names;
    }

    std::vector<ReceivedEvent> received;
};

class ThrowingAdapter final : public AnalyticsAdapter {
public:
    bool DoSendEvent(const IEventKey&, std::span<const EventValue>) override {
        throw std::runtime_error("the service is down");
    }
    std::string_view TypeName() const override { return "ThrowingAdapter"; }
};

// A clean process for one test: its own data directory and stores, a scene with its frame loop, default platform
// values, no settings assets loaded and no analytics manager built.
class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() { Clean(); }
    ~AnalyticsTest() override { Clean(); }

    static void Clean() {
        sdk::Worker::Shutdown();  // no answer may arrive while the scene and the services go
        engine::Platform::Reset();
        SettingsObjects::ResetAll();
        AnalyticsManager::ResetInstance();
    }

    void UseSdk(const char* settings) { sdk::SdkConfig::UseSettings(engine::Json::parse(settings)); }

    static constexpr float kFrame = 1.0f / 60;
    void StepFrame() { loop.Frame(kFrame); }
    void StepSeconds(float seconds) { loop.RunSeconds(seconds, kFrame); }

    Storages::TestStorage storage;
    sdk::testing::StandInsReset standIns;
    sdk::CallRecorder calls;
    engine::Scene scene;
    engine::Loop loop{scene};
};

}  // namespace Corvane::Analytics::testing
