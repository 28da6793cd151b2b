#include "match/flow/setting_ui.h"

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"

namespace {

void SetText(const engine::Ref<engine::Text>& text, const char* key) {
    if (text) text->SetText(LangLocalizer::Loc(key));
}

}  // namespace

void SettingUI::Start() {
    gameObject().SetActive(false);
    LangLocalizer::AddActiveChangeListener(*this, [this] {
        SetText(AttentionText, "setting.requirereboot");
        SetText(textQuality, "setting.quality");
        SetText(textQualityHigh, "setting.quality.high");
        SetText(textQualityLow, "setting.quality.low");
    });
    if (Base) {
        engine::Vector3 position = Base->localPosition();
        hiddenX = position.x - HiddenOffset;
        position.x = hiddenX;
        Base->SetLocalPosition(position);
    }
    StateManager::SettingUI.OnStart().Subscribe([this] { Open(); }).AddTo(subscriptions);
    StateManager::SettingUI.OnEnd().Subscribe([this] { Close(); }).AddTo(subscriptions);
    for (auto* button : {BackButton.Get(), BackButtonPanel.Get()}) {
        if (button) button->onClick.AddListener([] { StateManager::Instance().ShiftTo(StateManager::Title); });
    }
    SettingManager& settings = SettingManager::Instance();
    if (VibrationButton) VibrationButton->Init(settings.RPEnableVibration);
    if (SoundButton) SoundButton->Init(settings.RPEnableSound);
    if (BatterySaverButton) BatterySaverButton->Init(settings.RPEnableBatterySaver);
    if (LanguageTab) LanguageTab->Init(settings.RPLanguageSetting, LanguageTabValues);
    if (TimeTab) {
        TimeTab->Init(settings.RPTimeSetting, TimeTabValues);
        TimeTab->gameObject().SetActive(false);
    }
}

// The moves aim at the two rest positions rather than moving by a distance, and each one stops the one before:
// coming back while the panel is still sliding out leaves it shown, where it belongs.
void SettingUI::Open() {
    if (TimeTab) TimeTab->UpdateValue(SettingManager::Instance().TimeOfOnePlayNew());
    gameObject().SetActive(true);
    if (!Base) return;
    engine::tween::Kill(*Base);
    engine::tween::LocalMoveX(*Base, ShownX(), MoveSeconds).SetEase(engine::Ease::OutBack);
}

void SettingUI::Close() {
    if (!Base) {
        gameObject().SetActive(false);
        return;
    }
    engine::tween::Kill(*Base);
    engine::Ref<SettingUI> self(this);
    engine::tween::LocalMoveX(*Base, HiddenX(), MoveSeconds).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (SettingUI* live = self.Get()) live->gameObject().SetActive(false);
    });
}

void SettingUI::OnDestroy() { subscriptions.Dispose(); }
