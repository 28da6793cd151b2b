#pragma once

// For the widgets' tests: a 540x960 screen (one canvas unit a pixel) with an event system, tweens, the sound
// manager with its tap sound switched on, and builders for effect buttons and toggles. Header only.

#include <memory>
#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_test_support.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/test_storage.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/paramater_manager.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/presentation/sound_manager.h"
#include "match/progress/score_manager.h"
#include "screens/widgets/effect_button_toggle.h"
#include "services/analytics/analytics_manager.h"

namespace widgets_testing {

class WidgetWorld {
  public:
    WidgetWorld() {
        ui.loop.AddSystem(tweens);
        ui.loop.AddSystem(audio);
        auto& object = engine::GameObject::Create("SoundManager");
        auto& sounds = object.AddComponent<SoundManager>();
        sounds.source = &engine::GameObject::Create("Source", &object.transform()).AddComponent<engine::AudioSource>();
        sounds.a_Button_Tap = engine::AudioClips::Get("Button_Tap");
        SoundManager::SetEnable(true);
    }
    ~WidgetWorld() { SoundManager::SetEnable(false); }

    // The screen point at the centre of a rectangle.
    static engine::Vector2 ScreenPoint(const engine::RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    // A button whose base is its own image and whose cap is a child image of the same size, standing at its
    // resting height.
    template <typename TButton = EffectButton>
    TButton& MakeButton(const std::string& name, engine::Vector2 position, engine::Vector2 size = {120, 80}) {
        engine::Image& base = engine::testing::UiWorld::MakeImage(name, canvas.transform(), size, position);
        engine::Image& cap = engine::testing::UiWorld::MakeImage(name + "Cap", base.transform(), size);
        auto& button = base.gameObject().AddComponent<TButton>();
        button.Base = &base;
        button.Cap = &cap;
        cap.transform().SetLocalPosition({0, button.Depth, 0});
        return button;
    }

    // A toggle with on and off contents on its cap and distinct colours for the two designs.
    EffectButtonToggle& MakeToggle(const std::string& name, engine::Vector2 position) {
        auto& toggle = MakeButton<EffectButtonToggle>(name, position);
        toggle.ContentsOfOn = &engine::GameObject::Create<engine::RectTransform>("On", &toggle.Cap->transform());
        toggle.ContentsOfOff = &engine::GameObject::Create<engine::RectTransform>("Off", &toggle.Cap->transform());
        toggle.OnColorCap = kOnCap;
        toggle.OnColorBase = kOnBase;
        toggle.OffColorCap = kOffCap;
        toggle.OffColorBase = kOffBase;
        return toggle;
    }

    static bool ShowsOn(const EffectButtonToggle& toggle) {
        return toggle.ContentsOfOn->activeSelf() && !toggle.ContentsOfOff->activeSelf() &&
               toggle.Cap->color() == kOnCap && toggle.Base->color() == kOnBase;
    }
    static bool ShowsOff(const EffectButtonToggle& toggle) {
        return !toggle.ContentsOfOn->activeSelf() && toggle.ContentsOfOff->activeSelf() &&
               toggle.Cap->color() == kOffCap && toggle.Base->color() == kOffBase;
    }

    void Tap(const engine::RectTransform& rect) { ui.Tap(ScreenPoint(rect)); }

    static constexpr engine::Color kOnCap{0.2f, 0.8f, 0.3f, 1};
    static constexpr engine::Color kOnBase{0.1f, 0.5f, 0.2f, 1};
    static constexpr engine::Color kOffCap{0.6f, 0.6f, 0.6f, 1};
    static constexpr engine::Color kOffBase{0.4f, 0.4f, 0.4f, 1};

    Corvane::Storages::TestStorage storage;
    engine::testing::UiWorld ui;
    engine::TweenManager tweens;
    engine::AudioSystem audio;
    engine::Canvas& canvas = ui.MakeCanvas("Canvas");
    engine::EventSystem& events = ui.MakeEventSystem();
};

// The state machine, the settings (with the level layout on or off) and the score keeper beside the widgets,
// the state machine on Title after the first frame.
class LayoutWorld {
  public:
    explicit LayoutWorld(bool levelLayout) {
        Clean();
        engine::GameObject::Create("StateManager").AddComponent<StateManager>();
        auto& settings = engine::GameObject::Create("SettingManager").AddComponent<SettingManager>();
        engine::GameObject::Create("ParamaterManager").AddComponent<ParamaterManager>();
        engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
        SetTuningValue(settings, "enable_level_setting", levelLayout);
    }
    ~LayoutWorld() { Clean(); }

    // The first frame (the widgets start), then Title.
    void Begin() {
        widgets.ui.Frame();
        StateManager::Instance().ShiftTo(StateManager::Title);
    }
    static void Shift(StateManager::State& next) { StateManager::Instance().ShiftTo(next); }

    static void Clean() {
        StateManager::ResetForTests();
        ScoreManager::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        Corvane::Analytics::AnalyticsManager::ResetInstance();
        Corvane::SettingsObjects::ResetAll();
        LangLocalizer::ResetForTests();
        engine::Time::Reset();
    }

    WidgetWorld widgets;
};

}  // namespace widgets_testing
