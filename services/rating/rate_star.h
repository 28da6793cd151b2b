#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"

namespace Corvane::Store::Rate {

// One star of the rating dialog: raises its index on pointer down, enter, exit and up, and shows itself on or off.
class RateStar : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerUpHandler {
  public:
    // The pulse when a star lights up: scale 1 + PulseGrowth x (1 - 2t)^2 over PulseSeconds, t in seconds.
    static constexpr float PulseSeconds = 0.5f;
    static constexpr float PulseGrowth = 0.1f;

    // Authored.
    int index = 0;  // 0 for the first star
    std::string onSprite;
    std::string offSprite;
    engine::Color onColor = engine::Color::White();
    engine::Color offColor = engine::Color::Black();
    engine::Ref<engine::Image> image;

    engine::Event<int> onPointerDown;
    engine::Event<int> onPointerEnter;
    engine::Event<int> onPointerExit;
    engine::Event<int> onPointerUp;

    int Index() const { return index; }
    bool IsOn() const { return isOn; }

    void TurnOn(bool animate);
    void TurnOff();
    void SetSprite(const std::string& sprite, const engine::Color& color);

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

  private:
    engine::Transform* ownTransform = nullptr;
    engine::RoutineHandle pulse;
    bool isOn = false;
};

}  // namespace Corvane::Store::Rate
