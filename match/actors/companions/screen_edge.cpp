/*
 * Measures the screen rectangle of HUD pieces and works out the offset that brings it into an
 * allowed area. Around gives the bounds, SafeRect the area, and ShiftInside compares the two axis
 * by axis. Nothing is stored or moved here; applying the offset is up to the caller.
 */
#include "match/actors/companions/screen_edge.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/platform/platform.h"

namespace screen_edge {

namespace {

// Works on one axis. In an area of 0 to 100, a span of 90 to 120 gives -20, while a span of 0 to
// 140 does not fit and gives 50 - 70 = -20, which centres it.
float ShiftInside(float low, float high, float areaLow, float areaHigh) {
    if (high - low > areaHigh - areaLow)
        return (areaLow + areaHigh) / 2 - (low + high) / 2;
    if (low < areaLow)
        return areaLow - low;
    if (high > areaHigh)
        return areaHigh - high;
    return 0;
}

}  // namespace

engine::Rect SafeRect() {
    const engine::SafeArea& area = engine::Platform::Values().safeArea;
    return {area.x, area.y, area.width, area.height};
}

engine::Rect Around(const std::array<engine::Vector3, 4>& corners) {
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const engine::Vector3& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return engine::Rect::MinMax(xMin, yMin, xMax, yMax);
}

engine::Rect Around(std::initializer_list<const engine::RectTransform*> parts) {
    // The limits start inverted so that the first part counted replaces them; if none counts, xMin
    // stays above xMax and an empty rectangle is returned.
    constexpr float kNone = std::numeric_limits<float>::max();
    float xMin = kNone, yMin = kNone, xMax = -kNone, yMax = -kNone;
    for (const engine::RectTransform* part : parts) {
        if (!part || !part->gameObject().activeInHierarchy())
            continue;
        const engine::Rect r = Around(part->GetWorldCorners());
        xMin = std::min(xMin, r.xMin());
        yMin = std::min(yMin, r.yMin());
        xMax = std::max(xMax, r.xMax());
        yMax = std::max(yMax, r.yMax());
    }
    return xMin > xMax ? engine::Rect() : engine::Rect::MinMax(xMin, yMin, xMax, yMax);
}

engine::Vector2 ShiftInside(const engine::Rect& bounds, const engine::Rect& area) {
    return {ShiftInside(bounds.xMin(), bounds.xMax(), area.xMin(), area.xMax()),
            ShiftInside(bounds.yMin(), bounds.yMax(), area.yMin(), area.yMax())};
}

}  // namespace screen_edge
