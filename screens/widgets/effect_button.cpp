#include "screens/widgets/effect_button.h"

#include "engine/core/game_object.h"
#include "match/presentation/sound_manager.h"

engine::RectTransform* EffectButton::CapRectTransform() const {
    engine::Image* cap = Cap.Get();
    return cap ? cap->rectTransform() : nullptr;
}

void EffectButton::SetColor(const engine::Color& c) {
    // The base is the cap's colour less a fifth of white and a little blue, so it reads as its shadow.
    SetColor(engine::Color(c.r - 0.2f, c.g - 0.2f, c.b - 0.07f, c.a - 0.07f), c);
}

void EffectButton::SetColor(const engine::Color& baseColor, const engine::Color& capColor) {
    if (engine::Image* base = Base.Get()) {
        base->SetColor(baseColor);
    }
    if (engine::Image* cap = Cap.Get()) {
        cap->SetColor(capColor);
    }
}

void EffectButton::SetColorNew(const engine::Color& c) {
    engine::Image* cap = Cap.Get();
    if (!cap || cap->transform().childCount() < 2) {
        return;
    }
    if (auto* swatch = cap->transform().GetChild(1)->gameObject().GetComponent<engine::Image>()) {
        swatch->SetColor(c);
    }
}

void EffectButton::Start() {
    engine::Button::Start();
    CapDefaultPos = engine::Vector3(0, Depth, 0);
    CapDownedPos = engine::Vector3(0, PushDepth, 0);
}

void EffectButton::OnPointerDown(engine::PointerEventData& eventData) {
    engine::Button::OnPointerDown(eventData);
    PlaceCap(CapDownedPos);
    SoundManager::Button_Tap.Play(1);
}

void EffectButton::OnPointerUp(engine::PointerEventData& eventData) {
    engine::Button::OnPointerUp(eventData);
    PlaceCap(CapDefaultPos);
}

void EffectButton::OnPointerExit(engine::PointerEventData& eventData) {
    engine::Button::OnPointerExit(eventData);
    PlaceCap(CapDefaultPos);
}

void EffectButton::PlaceCap(const engine::Vector3& position) {
    if (engine::Image* cap = Cap.Get()) {
        cap->transform().SetLocalPosition(position);
    }
}
