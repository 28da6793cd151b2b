#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace Corvane::UI {

// Keeps a panel inside the display's safe area (clear of notches and rounded corners): the container's authored
// anchors are clamped into the safe area's share of the screen. A full-screen container becomes exactly the safe
// area; one anchored inside it stays as it is. When the screen can turn, the bounds follow each turn.
class SafeAreaBounds : public engine::Component {
  public:
    // Authored, or none: the component's own rectangle.
    engine::Ref<engine::RectTransform> _container;
    // The container's anchors as first seen.
    std::optional<engine::Vector2> anchorMin;
    std::optional<engine::Vector2> anchorMax;

    void Start() override;
    void OnDestroy() override;

    // Clamps the authored anchors into the current safe area; calling it again with the same safe area changes
    // nothing.
    void ApplySafeArea();

  private:
    engine::RectTransform* Container();

    uint64_t orientationListener = 0;
};

}  // namespace Corvane::UI
