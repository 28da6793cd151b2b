#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Graphic;

// Tints for the states of a control, multiplied with its graphic's colour.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

// A control the pointer works: it knows whether it is pressed or the pointer is over it, and can be switched off
// (itself, or by a canvas group above it). Derived controls override the pointer handlers and call these.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    enum class Transition { None, ColorTint };

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool interactable() const { return isInteractable; }
    void SetInteractable(bool value);
    // Whether it can be used now: interactable, and every canvas group above it allows it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed && pointerInside; }
    bool IsHighlighted() const { return pointerInside; }

    // The graphic tinted by state (its own graphic unless set).
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

  protected:
    void ApplyState();

  private:
    bool isInteractable = true;
    bool pressed = false;
    bool pointerInside = false;
    bool selectedNow = false;
    bool graphicLooked = false;
    int appliedState = -1;
};

}  // namespace engine
