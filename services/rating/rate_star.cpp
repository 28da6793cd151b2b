/*
 * Shows one star as lit or unlit by sprite and colour, and passes pointer events on to listeners
 * as the star's index.
 */
#include "services/rating/rate_star.h"

#include "engine/core/transform.h"
#include "framework/core/behaviour_extensions.h"

namespace Corvane::Store::Rate {

void RateStar::Awake() {
    ownTransform = &transform();
}

void RateStar::TurnOn(bool animate) {
    SetSprite(onSprite, onColor);
    // Only a change from off to on pulses, so isOn is updated last. The old pulse is stopped
    // first, or two would write the same scale.
    if (!isOn && animate) {
        StopCoroutine(pulse);
        engine::Transform* pulsed = ownTransform ? ownTransform : &transform();
        pulse = BehaviourExtensions::DoOnEveryUpdate(
            *this, PulseSeconds,
            [pulsed](float t) {
                // Over half a second s runs from 1 to -1, so the scale goes from 1.1 to 1 and back
                // to 1.1; the closing callback then sets 1.
                const float s = 1 - 2 * t;
                pulsed->SetLocalScale(engine::Vector3(1 + PulseGrowth * s * s));
            },
            [pulsed] { pulsed->SetLocalScale(engine::Vector3(1)); });
    }
    isOn = true;
}

void RateStar::TurnOff() {
    SetSprite(offSprite, offColor);
    isOn = false;
}

void RateStar::SetSprite(const std::string& sprite, const engine::Color& color) {
    if (engine::Image* picture = image.Get()) {
        // An empty name keeps the current sprite and changes only the colour.
        if (!sprite.empty())
            picture->SetSprite(sprite);
        picture->SetColor(color);
    }
}

void RateStar::OnPointerDown(engine::PointerEventData&) {
    onPointerDown.Invoke(index);
}
void RateStar::OnPointerEnter(engine::PointerEventData&) {
    onPointerEnter.Invoke(index);
}
void RateStar::OnPointerExit(engine::PointerEventData&) {
    onPointerExit.Invoke(index);
}
void RateStar::OnPointerUp(engine::PointerEventData&) {
    onPointerUp.Invoke(index);
}

}  // namespace Corvane::Store::Rate
