#pragma once

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// The push button of every screen: a cap (its face) standing on a base. A press sinks the cap and plays the tap
// sound, whether or not it ends in a click; the release, or the finger sliding off, springs it back.
class EffectButton : public engine::Button {
  public:
    // Authored.
    engine::Ref<engine::Image> Base;
    engine::Ref<engine::Image> Cap;
    float Depth = 50;      // the cap's height above the base at rest (canvas units)
    float PushDepth = 10;  // and while pressed

    // The cap's local positions at rest and pressed, from the depths when the button starts.
    engine::Vector3 CapDefaultPos{0};
    engine::Vector3 CapDownedPos{0};

    engine::RectTransform* CapRectTransform() const;

    // The cap in c, the base a darker shade of it.
    void SetColor(const engine::Color& c);
    void SetColor(const engine::Color& baseColor, const engine::Color& capColor);
    // The colour of the image on the cap's second child (the colour swatch of a colour button).
    void SetColorNew(const engine::Color& c);

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

  private:
    void PlaceCap(const engine::Vector3& position);
};
