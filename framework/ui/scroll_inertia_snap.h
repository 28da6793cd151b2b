#pragma once

#include <limits>

#include "engine/core/math.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_event.h"

namespace Corvane::UI {

// A scroll view of pages that snaps to a page when a drag ends: the page is the one nearest the released position,
// carried on by the drag's horizontal speed, at most limitX (limitY) pages from where the drag began. Positions are
// the view's normalised scroll position (0 to 1 per axis). A single page (or none) on an axis has no step between
// pages: its page index stays 0.
class ScrollInertiaSnap : public engine::ScrollRect {
  public:
    // How far (pages) the drag's speed carries the page on: pages per canvas unit per second.
    static constexpr float kInertiaPagesPerSpeed = 0.0007f;
    // Distance to the target (normalised) under which the snap lands.
    static constexpr float kSnapEpsilon = 0.0009f;

    int horizontalPages = 3;
    int verticalPages = 3;
    float smooth = 10;  // share of the way to the target covered per second of frame time
    bool forcePositionUpdate = false;
    int hIndex = 0;
    int vIndex = 0;
    float hPerPage = 0;  // normalised distance between two pages; 0 with one page
    float vPerPage = 0;
    engine::Vector2 targetPosition{0};
    bool snapping = false;
    int limitX = std::numeric_limits<int>::max();
    int limitY = std::numeric_limits<int>::max();

    engine::UIEvent<> OnStartDrag;
    engine::UIEvent<int> OnFinishDrag;  // the horizontal page the drag goes to
    engine::UIEvent<int> OnFinishSnap;  // the horizontal page it landed on

    void InitPages(int h, int v);
    // Jumps to these pages.
    void SetPagePosition(int h, int v);
    void TnertiaMoveLimit(int x, int y) {
        limitX = x;
        limitY = y;
    }
    // Where the current pages lie; the current position on an axis without pages.
    engine::Vector2 GetSnapPosition();

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void LateUpdate() override;

  private:
    static float PerPage(int pages);
    // The page nearest a position on an axis (0 without a step between pages), within 0 .. pages - 1.
    static int PageAt(float position, float perPage, int pages);
};

}  // namespace Corvane::UI
