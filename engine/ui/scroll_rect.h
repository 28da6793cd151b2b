#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

// A view onto content larger than itself, dragged by the pointer: the content follows the drag, keeps the
// drag's velocity afterwards and slows down (inertia), and springs back when pulled past its edges (elastic).
// The normalised position runs from 0 (content's left or bottom edge in view) to 1 (its right or top edge).
// Velocities are in canvas units per second; time is real time, so it scrolls while the game is slowed.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    // The visible area (its own rectangle when unset).
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the share of the velocity left after one second
    UIEvent<Vector2> onValueChanged;

    void OnEnable() override;
    void LateUpdate() override;

    const Vector2& velocity() const { return speed; }
    void SetVelocity(const Vector2& value) { speed = value; }
    void StopMovement() { speed = Vector2(0); }
    Vector2 normalizedPosition();
    void SetNormalizedPosition(const Vector2& value);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    bool isDragging() const { return dragging; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

  protected:
    void UpdateBounds();
    void SetContentAnchoredPosition(Vector2 position);

  private:
    struct Box {
        Vector2 min{0};
        Vector2 max{0};
        Vector2 size() const { return max - min; }
        bool operator==(const Box& o) const { return min == o.min && max == o.max; }
    };
    RectTransform* ViewRect();
    bool ScreenToView(const Vector2& screen, Vector2& local);
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetNormalized(float value, int axis);
    float Normalized(int axis);

    Vector2 speed{0};
    bool dragging = false;
    Vector2 pointerStart{0};
    Vector2 contentStart{0};
    Box viewBounds;
    Box contentBounds;
    Box previousView;
    Box previousContent;
    Vector2 previousPosition{0};
    bool hasPrevious = false;
};

}  // namespace engine
