#pragma once

#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// Size readings and settings of user-interface rectangles (or of a graphic's rectangle), their anchors and pivots
// read as edges, and radial cut-offs of images. Sizes are in canvas units.
namespace Corvane::UI::UIExtensions {

enum class HorizontalEdge { Custom = 0, Left = 1, Center = 2, Right = 3, Stretch = 4 };
enum class VerticalEdge { Custom = 0, Top = 1, Middle = 2, Bottom = 3, Stretch = 4 };

// The fill origin of a 360-degree radial fill that starts at the top.
constexpr int FillOriginRadial360Top = 2;

// The laid-out rectangle.
float GetWidth(const engine::RectTransform& rect);
float GetHeight(const engine::RectTransform& rect);
engine::Vector2 GetSize(const engine::RectTransform& rect);
float GetWidth(const engine::Graphic& graphic);
float GetHeight(const engine::Graphic& graphic);
engine::Vector2 GetSize(const engine::Graphic& graphic);

// The size offset relative to the anchors (sizeDelta).
float GetDeltaWidth(const engine::RectTransform& rect);
float GetDeltaHeight(const engine::RectTransform& rect);
engine::Vector2 GetDeltaSize(const engine::RectTransform& rect);
float GetDeltaWidth(const engine::Graphic& graphic);
float GetDeltaHeight(const engine::Graphic& graphic);
engine::Vector2 GetDeltaSize(const engine::Graphic& graphic);

engine::RectTransform& SetDeltaWidth(engine::RectTransform& rect, float width);
engine::RectTransform& SetDeltaHeight(engine::RectTransform& rect, float height);
engine::RectTransform& SetDeltaSize(engine::RectTransform& rect, float width, float height);
engine::RectTransform& SetDeltaWidth(engine::Graphic& graphic, float width);
engine::RectTransform& SetDeltaHeight(engine::Graphic& graphic, float height);
engine::RectTransform& SetDeltaSize(engine::Graphic& graphic, float width, float height);

// The rectangle spanned by its four world corners.
engine::Rect GetWorldRect(const engine::RectTransform& rect);
engine::Rect GetWorldRect(const engine::Graphic& graphic);

// Both anchors (or the pivot) at 0, 0.5 or 1 on the axis, the anchors at 0 and 1 (Stretch), or anything else
// (Custom). Vertically, 0 is the bottom and 1 the top.
HorizontalEdge GetHorizontalAnchor(const engine::RectTransform& rect);
VerticalEdge GetVerticalAnchor(const engine::RectTransform& rect);
HorizontalEdge GetHorizontalPivot(const engine::RectTransform& rect);
VerticalEdge GetVerticalPivot(const engine::RectTransform& rect);

// Makes the image a clockwise 360-degree radial fill from the top, of ratio (kept within 0..1), unrotated.
void CutOffRadial360Top(engine::Image& image, float ratio);
// The same, turned by ratio x 180 degrees so that the filled arc stays centred on the top.
void CutOffRadial360Centerized(engine::Image& image, float ratio);

}  // namespace Corvane::UI::UIExtensions
