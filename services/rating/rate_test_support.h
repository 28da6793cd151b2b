/*
 * Gives the rating tests one shared fixture and a dialog built in code. RateTest registers the
 * template and attaches a recorder for analytics; Store then plants an answer, and Restart makes a
 * new manager load it. The preferences outlive a Restart while settings objects do not, and this
 * difference is what lets a test imitate a new process.
 */
#pragma once

// For the rating prompt's tests: a 540x960 screen with an event system, clean preferences and settings, a fixed
// wall clock, an analytics recorder, and a small dialog template of the shape the dialog expects. Header only.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/prefab_registry.h"
#include "engine/time/date_time.h"
#include "engine/time/time.h"
#include "engine/ui/ui_test_support.h"
#include "framework/core/settings_object.h"
#include "framework/storage/player_prefs.h"
#include "framework/storage/test_storage.h"
#include "sdk/call_log.h"
#include "sdk/test_support.h"
#include "sdk/worker.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/analytics_test_support.h"
#include "services/rating/rate_dialog.h"
#include "services/rating/rate_manager.h"
#include "services/rating/rate_star.h"

namespace Corvane::Store::Rate::testing {

// Used both to register the template and as the manager's template name; the two must agree or no
// dialog can be made.
inline constexpr const char* kTemplate = "TestRateDialog";
inline constexpr engine::Color kOn{1, 0.8f, 0, 1};
inline constexpr engine::Color kOff{0.3f, 0.3f, 0.3f, 1};

// Background button (bound to PostponeToRate) > Dialog > Title and Stars with five stars in a row, the stars
// made in reverse order so that only their indices order them.
inline engine::GameObject& TestDialog(engine::Transform* parent) {
    using engine::testing::UiWorld;
    auto& root = engine::GameObject::Create<engine::RectTransform>(kTemplate, parent);
    root.AddComponent<engine::Canvas>();
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    auto& background = UiWorld::Element("Background", root.transform(), {0, 0});
    background.Stretch();
    background.gameObject().AddComponent<engine::Image>();
    auto& button = background.gameObject().AddComponent<engine::Button>();
    auto& dialog = UiWorld::Element("Dialog", background, {800, 400});
    UiWorld::Element("Title", dialog, {700, 100}, {0, 120}).gameObject().AddComponent<engine::Text>();
    auto& stars = UiWorld::Element("Stars", dialog, {700, 120});
    for (int i = 4; i >= 0; --i) {
        // The index sets the place: star 0 stands at -280, star 2 in the middle and star 4 at 280.
        // At 120 wide they leave gaps of 20.
        engine::Image& picture = UiWorld::MakeImage("Star", stars, {120, 120}, {(i - 2) * 140.0f, 0});
        auto& star = picture.gameObject().AddComponent<RateStar>();
        star.index = i;
        star.onSprite = "star";
        star.offSprite = "circle";
        star.onColor = kOn;
        star.offColor = kOff;
        star.image = &picture;
    }
    auto& rate = root.AddComponent<RateDialog>();
    // The listener keeps a Ref rather than a plain reference, so a click after the dialog has gone
    // does nothing.
    engine::Ref<RateDialog> bound(&rate);
    button.onClick.AddListener([bound] {
        if (bound)
            bound->PostponeToRate();
    });
    return root;
}

class RateTest : public ::testing::Test {
  protected:
    RateTest() {
        // Comes before the set-up below, because resetting the analytics manager afterwards would
        // lose the recorder. The members declared further down already exist when this body runs.
        Clean();
        engine::PrefabRegistry::Register(kTemplate, TestDialog);
        Analytics::AnalyticsManager::Instance().AddAdapter(recorder);
    }
    ~RateTest() override {
        // The registry is shared by the whole process, so the template would otherwise stay
        // registered for later tests.
        engine::PrefabRegistry::Remove(kTemplate);
        Clean();
    }
    static void Clean() {
        sdk::Worker::Shutdown();
        SettingsObjects::ResetAll();
        Analytics::AnalyticsManager::ResetInstance();
        engine::Time::Reset();
    }

    // The manager as a new process sees it, with the test template.
    static RateManager& Manager() {
        RateManager& manager = RateManager::Instance();
        // Set on each call, since a manager made after a reset starts with its authored template
        // name again.
        manager.rateDialogTemplate = kTemplate;
        return manager;
    }
    static RateManager& Restart() {
        // Drops the objects in memory only. What was saved under DataKey stays and is loaded by
        // the next manager.
        SettingsObjects::ResetAll();
        return Manager();
    }
    // Writes the preference behind the manager's back, so a manager that is already loaded keeps
    // its old answer until Restart. The date text is stored as given, without a check, and
    // CountToShow stays 0.
    static void Store(RateManager::RateState state, int score, const std::string& changed) {
        RateManager::RateData data;
        data.State = state;
        data.RateScore = score;
        data.changedStateDateTime = changed;
        IOUtility::PlayerPrefs::SaveEncryptedObject(RateManager::DataKey, data);
    }

    std::vector<std::string> EventNames() const { return recorder->Names(); }
    static const std::vector<std::string>& OpenedUrls() { return engine::Platform::Values().openedUrls; }
    void Run(float seconds) { ui.loop.RunSeconds(seconds, 1.0f / 60); }

    // The screen point at the centre of an element.
    static engine::Vector2 ScreenPoint(const engine::Component& element) {
        // Corners 0 and 2 lie diagonally opposite each other, so their mean is the centre wherever
        // the pivot is.
        const auto corners = static_cast<engine::RectTransform&>(element.transform()).GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    Storages::TestStorage storage;
    sdk::testing::StandInsReset standIns;
    sdk::CallRecorder calls;
    engine::testing::UiWorld ui;
    // Made from ui, which therefore has to be declared before it.
    engine::EventSystem& events = ui.MakeEventSystem();
    // Time stands still until a test advances it, so ages and stored dates can be compared
    // exactly.
    engine::FakeClock clock{engine::DateTime(2026, 12, 27, 18, 0, 0)};
    std::shared_ptr<Analytics::testing::RecordingAdapter> recorder =
        std::make_shared<Analytics::testing::RecordingAdapter>();
};

}  // namespace Corvane::Store::Rate::testing
