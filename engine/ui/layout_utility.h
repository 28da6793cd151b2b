#pragma once

namespace engine {

class RectTransform;

// What the layout components of an object say about its size, on axis 0 (width) or 1 (height).
namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
// At least the minimum size.
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
// Whether the object takes part in its parent's layout (active, and not ignoring layout).
bool TakesPart(const RectTransform& rect);
}  // namespace LayoutUtility

}  // namespace engine
