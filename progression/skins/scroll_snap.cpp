#include "progression/skins/scroll_snap.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/time/time.h"
#include "match/flow/paramater_manager.h"

namespace {

// The integer nearest x, halves to the even neighbour; non-finite or out-of-range values stay within int.
int Nearest(float x) {
    if (std::isnan(x)) {
        return 0;
    }
    const double rounded = std::nearbyint(static_cast<double>(x));
    return static_cast<int>(std::clamp(rounded, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Normalised distance between two pages. A single page has none (its index stays 0); no pages gives -1, an axis
// that is never snapped.
float PerPage(int pages) {
    return pages == 1 ? 0.0f : 1.0f / static_cast<float>(pages - 1);
}

// The page at a position along an axis, within 0 .. pages - 1.
int PageAt(float position, float perPage, int pages) {
    if (perPage == 0 || pages <= 1) {
        return 0;
    }
    return std::clamp(Nearest(position / perPage), 0, pages - 1);
}

}  // namespace

bool ScrollSnap::UseNewUI() const {
    return ParamaterManager::Instance().UseNewUI();
}

void ScrollSnap::InitPages(int h, int v) {
    horizontalPages = h;
    verticalPages = v;
    hPerPage = PerPage(h);
    vPerPage = PerPage(v);
    targetPosition = GetSnapPosition();
}

engine::Vector2 ScrollSnap::GetSnapPosition() {
    engine::Vector2 position = normalizedPosition();
    if (horizontal && horizontalPages > 0) {
        position.x = hPerPage * static_cast<float>(hIndex);
    }
    if (vertical && verticalPages > 0) {
        position.y = vPerPage * static_cast<float>(vIndex);
    }
    return position;
}

void ScrollSnap::SetPagePosition(int h, int v) {
    // A jump ends any glide, which would otherwise finish inside the step below and report a page.
    snapping = false;
    if (UseNewUI()) {
        SetNormalizedPosition({hPerPage * static_cast<float>(h), NewLayoutJumpY});
        forcePositionUpdate = true;
        FrameStep();
        hIndex = h;
    } else {
        SetNormalizedPosition({hPerPage * static_cast<float>(h), vPerPage * static_cast<float>(v)});
        forcePositionUpdate = true;
        FrameStep();
    }
}

void ScrollSnap::OnEndDrag() {
    targetPosition = GetSnapPosition();
    snapping = true;
    OnFinishDrag.Invoke(NearestHorizontalPage(targetPosition.x));
}

void ScrollSnap::OnBeginDrag(engine::PointerEventData& eventData) {
    engine::ScrollRect::OnBeginDrag(eventData);
    snapping = false;
    if (UseNewUI()) {
        prevHIndex = hIndex;
    }
    OnStartDrag.Invoke();
}

void ScrollSnap::OnEndDrag(engine::PointerEventData& eventData) {
    engine::ScrollRect::OnEndDrag(eventData);
    const float vx = velocity().x;
    if (UseNewUI()) {
        UpdateIndex(vx < -SWIPE_VELOCITY ? 1 : vx > SWIPE_VELOCITY ? -1 : 0);
    } else {
        UpdateIndexByMomentum(vx);
    }
    targetPosition = GetSnapPosition();
    // The glide carries the view from here: the drag's speed has been spent choosing the page, and left to run
    // it would move the view off the page the glide lands on.
    StopMovement();
    snapping = true;
    OnFinishDrag.Invoke(NearestHorizontalPage(targetPosition.x));
}

void ScrollSnap::UpdateIndex(int step) {
    const engine::Vector2 position = normalizedPosition();
    if (horizontal && horizontalPages >= 1) {
        const int page = step != 0 ? prevHIndex + step : PageAt(position.x, hPerPage, horizontalPages);
        hIndex = std::clamp(page, 0, horizontalPages - 1);
    }
    if (vertical && verticalPages >= 1) {
        vIndex = PageAt(position.y, vPerPage, verticalPages);
    }
}

void ScrollSnap::UpdateIndexByMomentum(float velocityX) {
    const engine::Vector2 position = normalizedPosition();
    if (horizontal && horizontalPages >= 1) {
        hIndex = hPerPage == 0 ? 0
                               : std::clamp(Nearest(position.x / hPerPage + velocityX * MomentumPagesPerSpeed), 0,
                                            horizontalPages - 1);
    }
    if (vertical && verticalPages >= 1) {
        vIndex = PageAt(position.y, vPerPage, verticalPages);
    }
}

int ScrollSnap::NearestHorizontalPage(float x) const {
    return hPerPage == 0 ? 0 : Nearest(x / hPerPage);
}

void ScrollSnap::Update() {
    FrameStep();
}

void ScrollSnap::FrameStep() {
    if (snapping) {
        const engine::Vector2 position = normalizedPosition();
        const float t = std::clamp(smooth * engine::Time::DeltaTime(), 0.0f, 1.0f);
        const engine::Vector2 next = position + (targetPosition - position) * t;
        SetNormalizedPosition(next);
        const float threshold = UseNewUI() ? SnapThresholdNewLayout : SnapThresholdOldLayout;
        if (glm::length(targetPosition - next) < threshold) {
            SetNormalizedPosition(targetPosition);
            // Cleared first, so a listener that starts another glide keeps it.
            snapping = false;
            OnFinishSnap.Invoke(PageAt(targetPosition.x, hPerPage, horizontalPages));
        }
    }
    if (forcePositionUpdate) {
        forcePositionUpdate = false;
        targetPosition = GetSnapPosition();
    }
}
