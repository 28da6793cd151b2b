#include "framework/ui/scroll_inertia_snap.h"

#include <algorithm>
#include <cstdint>

#include "engine/time/time.h"

namespace Corvane::UI {
namespace {

// The new page, moved from the current one by at most limit pages.
int Limited(int current, int next, int limit) {
    const int64_t change = std::clamp<int64_t>(static_cast<int64_t>(next) - current, -static_cast<int64_t>(limit),
                                               static_cast<int64_t>(limit));
    return static_cast<int>(current + change);
}

}  // namespace

float ScrollInertiaSnap::PerPage(int pages) {
    return pages > 1 ? 1.0f / static_cast<float>(pages - 1) : 0.0f;
}

int ScrollInertiaSnap::PageAt(float position, float perPage, int pages) {
    if (perPage <= 0 || pages <= 1) {
        return 0;
    }
    return std::clamp(engine::math::RoundToInt(position / perPage), 0, pages - 1);
}

void ScrollInertiaSnap::InitPages(int h, int v) {
    horizontalPages = h;
    verticalPages = v;
    hPerPage = PerPage(h);
    vPerPage = PerPage(v);
    targetPosition = GetSnapPosition();
}

engine::Vector2 ScrollInertiaSnap::GetSnapPosition() {
    engine::Vector2 position = normalizedPosition();
    if (horizontal && horizontalPages > 0) {
        position.x = static_cast<float>(hIndex) * hPerPage;
    }
    if (vertical && verticalPages > 0) {
        position.y = static_cast<float>(vIndex) * vPerPage;
    }
    return position;
}

void ScrollInertiaSnap::SetPagePosition(int h, int v) {
    hIndex = h;
    vIndex = v;
    SetNormalizedPosition(GetSnapPosition());
    targetPosition = GetSnapPosition();
}

void ScrollInertiaSnap::OnBeginDrag(engine::PointerEventData& eventData) {
    engine::ScrollRect::OnBeginDrag(eventData);
    snapping = false;
    OnStartDrag.Invoke();
}

void ScrollInertiaSnap::OnEndDrag(engine::PointerEventData& eventData) {
    engine::ScrollRect::OnEndDrag(eventData);
    const engine::Vector2 position = normalizedPosition();
    if (horizontal && horizontalPages > 0) {
        const int next =
            hPerPage > 0
                ? std::clamp(engine::math::RoundToInt(position.x / hPerPage - kInertiaPagesPerSpeed * velocity().x), 0,
                             horizontalPages - 1)
                : 0;
        hIndex = Limited(hIndex, next, limitX);
    }
    if (vertical && verticalPages > 0) {
        vIndex = Limited(vIndex, PageAt(position.y, vPerPage, verticalPages), limitY);
    }
    targetPosition = GetSnapPosition();
    // The snap carries the view from here; the drag's speed has been spent choosing the page.
    StopMovement();
    snapping = true;
    OnFinishDrag.Invoke(hIndex);
}

void ScrollInertiaSnap::LateUpdate() {
    engine::ScrollRect::LateUpdate();
    if (!snapping) {
        return;
    }
    if (forcePositionUpdate) {
        forcePositionUpdate = false;
        targetPosition = GetSnapPosition();
    }
    const engine::Vector2 position = normalizedPosition();
    const float share = std::clamp(smooth * engine::Time::DeltaTime(), 0.0f, 1.0f);
    const engine::Vector2 next = position + (targetPosition - position) * share;
    if (glm::length(targetPosition - next) < kSnapEpsilon) {
        SetNormalizedPosition(targetPosition);
        snapping = false;
        OnFinishSnap.Invoke(PageAt(targetPosition.x, hPerPage, horizontalPages));
        return;
    }
    SetNormalizedPosition(next);
}

}  // namespace Corvane::UI
