#include "framework/ui/ui_extensions.h"

#include <algorithm>

namespace Corvane::UI::UIExtensions {
namespace {

using engine::Graphic;
using engine::RectTransform;
using engine::Vector2;

RectTransform& RectOf(const Graphic& graphic) {
    return *graphic.rectTransform();
}

// Which of 0, 0.5 and 1 both values sit at: 0, 1 or 2; 3 for the stretch 0..1; -1 for anything else.
int Reading(float low, float high) {
    if (low == high) {
        if (low == 0.0f)
            return 0;
        if (low == 0.5f)
            return 1;
        if (low == 1.0f)
            return 2;
        return -1;
    }
    return low == 0.0f && high == 1.0f ? 3 : -1;
}

HorizontalEdge Horizontal(int reading) {
    switch (reading) {
        case 0:
            return HorizontalEdge::Left;
        case 1:
            return HorizontalEdge::Center;
        case 2:
            return HorizontalEdge::Right;
        case 3:
            return HorizontalEdge::Stretch;
        default:
            return HorizontalEdge::Custom;
    }
}

VerticalEdge Vertical(int reading) {
    switch (reading) {
        case 0:
            return VerticalEdge::Bottom;
        case 1:
            return VerticalEdge::Middle;
        case 2:
            return VerticalEdge::Top;
        case 3:
            return VerticalEdge::Stretch;
        default:
            return VerticalEdge::Custom;
    }
}

}  // namespace

float GetWidth(const RectTransform& rect) {
    return rect.rect().width;
}
float GetHeight(const RectTransform& rect) {
    return rect.rect().height;
}
Vector2 GetSize(const RectTransform& rect) {
    return rect.rect().size();
}
float GetWidth(const Graphic& graphic) {
    return GetWidth(RectOf(graphic));
}
float GetHeight(const Graphic& graphic) {
    return GetHeight(RectOf(graphic));
}
Vector2 GetSize(const Graphic& graphic) {
    return GetSize(RectOf(graphic));
}

float GetDeltaWidth(const RectTransform& rect) {
    return rect.sizeDelta().x;
}
float GetDeltaHeight(const RectTransform& rect) {
    return rect.sizeDelta().y;
}
Vector2 GetDeltaSize(const RectTransform& rect) {
    return rect.sizeDelta();
}
float GetDeltaWidth(const Graphic& graphic) {
    return GetDeltaWidth(RectOf(graphic));
}
float GetDeltaHeight(const Graphic& graphic) {
    return GetDeltaHeight(RectOf(graphic));
}
Vector2 GetDeltaSize(const Graphic& graphic) {
    return GetDeltaSize(RectOf(graphic));
}

RectTransform& SetDeltaWidth(RectTransform& rect, float width) {
    rect.SetSizeDelta({width, rect.sizeDelta().y});
    return rect;
}
RectTransform& SetDeltaHeight(RectTransform& rect, float height) {
    rect.SetSizeDelta({rect.sizeDelta().x, height});
    return rect;
}
RectTransform& SetDeltaSize(RectTransform& rect, float width, float height) {
    rect.SetSizeDelta({width, height});
    return rect;
}
RectTransform& SetDeltaWidth(Graphic& graphic, float width) {
    return SetDeltaWidth(RectOf(graphic), width);
}
RectTransform& SetDeltaHeight(Graphic& graphic, float height) {
    return SetDeltaHeight(RectOf(graphic), height);
}
RectTransform& SetDeltaSize(Graphic& graphic, float width, float height) {
    return SetDeltaSize(RectOf(graphic), width, height);
}

engine::Rect GetWorldRect(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    float xMin = corners[0].x, yMin = corners[0].y, xMax = corners[0].x, yMax = corners[0].y;
    for (const auto& c : corners) {
        xMin = std::min(xMin, c.x);
        yMin = std::min(yMin, c.y);
        xMax = std::max(xMax, c.x);
        yMax = std::max(yMax, c.y);
    }
    return engine::Rect::MinMax(xMin, yMin, xMax, yMax);
}
engine::Rect GetWorldRect(const Graphic& graphic) {
    return GetWorldRect(RectOf(graphic));
}

HorizontalEdge GetHorizontalAnchor(const RectTransform& rect) {
    return Horizontal(Reading(rect.anchorMin().x, rect.anchorMax().x));
}
VerticalEdge GetVerticalAnchor(const RectTransform& rect) {
    return Vertical(Reading(rect.anchorMin().y, rect.anchorMax().y));
}
HorizontalEdge GetHorizontalPivot(const RectTransform& rect) {
    const int r = Reading(rect.pivot().x, rect.pivot().x);
    return r == 3 ? HorizontalEdge::Custom : Horizontal(r);
}
VerticalEdge GetVerticalPivot(const RectTransform& rect) {
    const int r = Reading(rect.pivot().y, rect.pivot().y);
    return r == 3 ? VerticalEdge::Custom : Vertical(r);
}

void CutOffRadial360Top(engine::Image& image, float ratio) {
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Radial360);
    image.SetFillOrigin(FillOriginRadial360Top);
    image.SetFillClockwise(true);
    image.SetFillAmount(std::clamp(ratio, 0.0f, 1.0f));
    image.transform().SetLocalRotation(engine::math::Identity());
}

void CutOffRadial360Centerized(engine::Image& image, float ratio) {
    CutOffRadial360Top(image, ratio);
    // A clockwise arc of ratio x 360 degrees from the top, turned back by half of it.
    image.transform().SetLocalRotation(engine::math::Euler(0, 0, std::clamp(ratio, 0.0f, 1.0f) * 180.0f));
}

}  // namespace Corvane::UI::UIExtensions
