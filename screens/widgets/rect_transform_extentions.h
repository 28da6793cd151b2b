#pragma once

#include "engine/ui/rect_transform.h"

namespace RectTransformExtentions {

// Insets a stretched rectangle from its anchors' edges by these margins (canvas units).
inline void SetStretchedRectOffset(engine::RectTransform& rect, float left, float top, float right, float bottom) {
    rect.SetOffsetMin(engine::Vector2(left, bottom));
    rect.SetOffsetMax(engine::Vector2(-right, -top));
}

}  // namespace RectTransformExtentions
