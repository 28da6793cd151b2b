#pragma once

// Screen-space arithmetic of the HUD pieces that follow a character: the rectangle a piece covers on the screen and
// the move that brings it inside the screen's safe area. Pixels, origin at the lower left.

#include <array>
#include <initializer_list>

#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/ui/rect_transform.h"

namespace screen_edge {

// The platform's safe area: the part of the screen a HUD piece may cover.
engine::Rect SafeRect();

// The smallest axis-aligned rectangle around the given world-space corners.
engine::Rect Around(const std::array<engine::Vector3, 4>& corners);
// The smallest rectangle around every given rectangle transform's corners; the null and inactive ones are left out.
engine::Rect Around(std::initializer_list<const engine::RectTransform*> parts);

// The least move that puts bounds inside area on each axis; a piece wider or taller than the area is centred on
// that axis.
engine::Vector2 ShiftInside(const engine::Rect& bounds, const engine::Rect& area);

}  // namespace screen_edge
