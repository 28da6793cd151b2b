#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_event.h"

// The skin screen's scroll view of equally spaced pages: when a drag ends it glides to a page and reports it. The
// new layout turns one page per swipe; the old one lets the drag's speed carry the page on. Pages lie on the
// normalised scroll position, 0 at the first page and 1 at the last.
class ScrollSnap : public engine::ScrollRect {
  public:
    // Horizontal speed (canvas units per second) beyond which a released drag is a swipe.
    static constexpr float SWIPE_VELOCITY = 100;
    // How far the old layout's drag speed carries the page: pages per canvas unit per second, against the speed.
    static constexpr float MomentumPagesPerSpeed = -0.0007f;
    // Distance to the target (normalised) under which the glide lands on it.
    static constexpr float SnapThresholdNewLayout = 0.009f;
    static constexpr float SnapThresholdOldLayout = 0.0009f;
    // Vertical position a page jump takes in the new layout.
    static constexpr float NewLayoutJumpY = 0.9f;

    int hIndex = 0;
    int vIndex = 0;
    engine::Ref<engine::Transform> contentParent;
    int hOffset = 0;
    int horizontalPages = 3;
    int verticalPages = 3;
    float smooth = 10;  // share of the remaining way covered per second, at most all of it in one frame

    engine::UIEvent<> OnStartDrag;
    engine::UIEvent<int> OnFinishDrag;  // the page the view will settle on
    engine::UIEvent<int> OnFinishSnap;  // the horizontal page the glide reached

    engine::Vector2 targetPosition{0};
    float hPerPage = 0;
    float vPerPage = 0;
    bool snapping = false;
    int prevHIndex = 0;
    bool forcePositionUpdate = false;

    // The level layout's switch, read at every use.
    bool UseNewUI() const;

    void InitPages(int h, int v);
    // Where the current pages lie; the current position on an axis that does not scroll or has no pages.
    engine::Vector2 GetSnapPosition();
    // Jumps to a page without a glide; raises nothing.
    void SetPagePosition(int h, int v);
    // Starts a glide to the current page, as at the end of a drag.
    void OnEndDrag();

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void Update() override;

  private:
    void FrameStep();
    // The new layout's page choice: a step of one page from where the drag began, or the nearest page for 0.
    void UpdateIndex(int step);
    // The old layout's: the nearest page carried on by the drag's speed.
    void UpdateIndexByMomentum(float velocityX);
    int NearestHorizontalPage(float x) const;
};
