#include "screens/widgets/effect_button_toggle.h"

void EffectButtonToggle::Init(engine::rx::ReactiveProperty<bool>& state) {
    onClick.AddListener([this, &state] {
        state.SetValue(!state.Value());
        ChangeContents(state.Value());
    });
    ChangeContents(state.Value());
}

void EffectButtonToggle::ChangeContents(bool on) {
    if (!enableChangeDesign) {
        return;
    }
    if (engine::GameObject* off = ContentsOfOff.Get()) {
        off->SetActive(!on);
    }
    if (engine::GameObject* onContents = ContentsOfOn.Get()) {
        onContents->SetActive(on);
    }
    if (engine::Image* base = Base.Get()) {
        base->SetColor(on ? OnColorBase : OffColorBase);
    }
    if (engine::Image* cap = Cap.Get()) {
        cap->SetColor(on ? OnColorCap : OffColorCap);
    }
}
