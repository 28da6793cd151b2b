#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// What an event carries; a handler may mark it used.
class BaseEventData {
  public:
    virtual ~BaseEventData() = default;
    void Use() { used = true; }
    bool isUsed() const { return used; }
    void Reset() { used = false; }

  private:
    bool used = false;
};

// What the pointer hit.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector3 worldPosition{0};
    Vector2 screenPosition{0};
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// The state of the pointer (touch 0) as the event system tracks it; positions in screen pixels, origin lower left.
class PointerEventData : public BaseEventData {
  public:
    int pointerId = 0;
    Vector2 position{0};
    Vector2 delta{0};
    Vector2 pressPosition{0};
    Ref<GameObject> pointerEnter;     // the object under the pointer
    Ref<GameObject> pointerPress;     // the object that took the press (its down or click handler)
    Ref<GameObject> rawPointerPress;  // the object under the pointer when it went down
    Ref<GameObject> pointerDrag;      // the object being dragged
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;  // every object the pointer is in, innermost first
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
