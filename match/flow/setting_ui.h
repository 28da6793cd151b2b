#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/rx/disposable.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "screens/widgets/button_tab_controller.h"
#include "screens/widgets/effect_button_toggle.h"

// The settings screen: the vibration, sound and battery-saver switches, the language tabs and the notice that a
// change needs a restart. Its panel slides in while the state SettingUI is current and out when it ends.
class SettingUI : public engine::Component {
public:
    // The panel rests this far left of its authored position while hidden, and slides this far to the right to
    // show, in canvas units.
    static constexpr float HiddenOffset = 800.0f;
    static constexpr float ShowDistance = 1100.0f;
    static constexpr float MoveSeconds = 0.5f;
    // The values of the language tabs (English, Japanese, Simplified Chinese) and of the match-length tabs
    // (seconds), in tab order.
    static inline const std::vector<int> LanguageTabValues = {10, 22, 40};
    static inline const std::vector<int> TimeTabValues = {40, 50, 60};

    // Authored references.
    engine::Ref<engine::Button> BackButton;
    engine::Ref<engine::Button> BackButtonPanel;
    engine::Ref<EffectButtonToggle> VibrationButton;
    engine::Ref<EffectButtonToggle> SoundButton;
    engine::Ref<EffectButtonToggle> BatterySaverButton;
    engine::Ref<ButtonTabController> LanguageTab;
    engine::Ref<ButtonTabController> TimeTab;
    engine::Ref<engine::Transform> Base;
    engine::Ref<engine::Text> AttentionText;
    engine::Ref<engine::Text> textQuality;
    engine::Ref<engine::Text> textQualityHigh;
    engine::Ref<engine::Text> textQualityLow;

    // Where the panel rests while shown, and while hidden (local x).
    float ShownX() const { return hiddenX + ShowDistance; }
    float HiddenX() const { return hiddenX; }

    void Start() override;
    void OnDestroy() override;

private:
    void Open();
    void Close();

    float hiddenX = 0;
    engine::rx::CompositeDisposable subscriptions;
};
