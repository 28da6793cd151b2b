#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace Corvane::UI {

// Fires onLongPress once when the pointer has been held down on it for a second of game time.
class LongPressButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  public:
    static constexpr float kHoldSeconds = 1.0f;

    engine::UIEvent<> onLongPress;
    bool isPressed = false;
    float pressedTime = 0;  // seconds held so far

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void Update() override;
};

}  // namespace Corvane::UI
