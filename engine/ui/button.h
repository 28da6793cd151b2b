#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A push button: onClick runs when the pointer is released over the button it went down on, while the button
// is interactable. Sliding off before the release, or dragging, gives no click.
class Button : public Selectable, public IPointerClickHandler {
  public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
