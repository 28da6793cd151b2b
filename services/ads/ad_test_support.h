#pragma once

// Fixtures for tests of the ad service. Header only; not part of the program.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/time/date_time.h"
#include "engine/time/time.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/analytics_test_support.h"

namespace Corvane::Ads::testing {

// Every analytics event with the game time at which it arrived.
class TimedRecorder final : public Analytics::AnalyticsAdapter {
  public:
    struct Entry {
        std::string name;
        std::vector<Analytics::EventValue> values;
        double time = 0;
    };

    bool DoSendEvent(const Analytics::IEventKey& key, std::span<const Analytics::EventValue> parameters) override {
        received.push_back({key.EventName(), {parameters.begin(), parameters.end()}, engine::Time::TimeAsDouble()});
        return true;
    }
    std::string_view TypeName() const override { return "TimedRecorder"; }

    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : received)
            n += e.name == name;
        return n;
    }
    const Entry* Last(const std::string& name) const {
        for (auto it = received.rbegin(); it != received.rend(); ++it) {
            if (it->name == name)
                return &*it;
        }
        return nullptr;
    }

    std::vector<Entry> received;
};

// A clean process with the ad service's settings asset, consent decided, answers of the ad-mediation SDK on the
// main thread without delay unless a test says otherwise, and a wall clock that stands still.
class AdTest : public Analytics::testing::AnalyticsTest {
  protected:
    static constexpr const char* kQuickSdk =
        R"({"ad_mediation": {"init_seconds": 0, "load_seconds": 0, "show_seconds": 1, "answer_thread": "main"}})";

    AdTest() {
        AdManager::ConsentDecidedCheck() = [] { return true; };
        UseSdk(kQuickSdk);
        Analytics::AnalyticsManager::Instance().AddAdapter(events);
    }
    ~AdTest() override { AdManager::ConsentDecidedCheck() = nullptr; }

  public:
    AdManager& Ads() { return AdManager::Instance(); }

    // The consent flow's part: the adapter, then the ad units once its SDK is ready.
    void StartAds() {
        Ads().InitAdMediation();
        for (int i = 0; i < 10 && !Ads().IsInitedAdMediation(); ++i)
            StepFrame();
        ASSERT_TRUE(Ads().IsInitedAdMediation());
        Ads().InitAdUnits();
    }

    // Runs frames until the condition holds or the seconds are up; whether it held.
    template <typename F>
    bool StepUntil(F condition, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (condition())
                return true;
            StepFrame();
        }
        return condition();
    }

    double Now() const { return engine::Time::TimeAsDouble(); }

    std::shared_ptr<TimedRecorder> events = std::make_shared<TimedRecorder>();
    engine::FakeClock clock{engine::DateTime(2026, 6, 1, 12, 0, 0)};
};

}  // namespace Corvane::Ads::testing
