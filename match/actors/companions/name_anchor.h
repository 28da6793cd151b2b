#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/rx/disposable.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class BallHolderController;

// The name label with rank icon that floats over a character on the HUD, rising with the body's size, and leaves
// the screen when the character is out. The screen's edge never cuts it: the label of a character on the screen, or
// one that would stand partly beyond the safe area, is moved just inside it; the label of a character out of view
// that would stand wholly beyond stays with it, out of sight. Where characters crowd together the HUD lifts the
// labels that would cover another's, easing them up and back down so that none jumps from frame to frame.
class NameAnchor final : public engine::Component {
  public:
    // Set by the HUD when it creates the label.
    engine::Ref<engine::Camera> Camera;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> rankIcon;
    engine::Ref<engine::Text> mythicRank;  // the number within the open-ended top tier

    engine::Ref<BallHolderController> Player;
    engine::Ref<engine::Transform> Target;

    // Where a label without a living character waits, out of every screen.
    static constexpr float kParked = -10000.0f;
    // Pixels between the character's feet on screen and the label, at body scale 1.
    static constexpr float kRise = 80.0f;
    // Pixels kept between a lifted label and the one under it.
    static constexpr float kApart = 4.0f;
    // Pixels a lifted label's neighbour must move clear of it, sideways, before it comes down: without them two
    // characters at the edge of touching would toss it up and down.
    static constexpr float kHold = 16.0f;
    // Seconds in which a label covers about two thirds of the way to its lifted or resting place.
    static constexpr float kLiftEase = 0.06f;

    void SetPlayer(BallHolderController& player);
    // Follows the character on screen, once a frame: the HUD's late frames of a match call it through the states'
    // streams, and KeepApart calls it again for the labels that have not been placed yet.
    void Place();
    // The screen rectangle the label covers (its backdrop, name, rank icon and tier number), pixels.
    engine::Rect ScreenBounds() const;
    // Lifts the labels, nearest the bottom of the screen first (the human's before all), the least way that keeps
    // each off those before it and inside the safe area (lowering it instead where the top leaves no room), and
    // eases each a step of the given seconds toward it. A label that covers no other stays where its character puts
    // it. The HUD calls it late in every frame of a match.
    static void KeepApart(const std::vector<engine::Ref<NameAnchor>>& labels, float seconds);

    void Start() override;
    void OnDestroy() override;

  private:
    // What the label's rectangle around its pivot is made of; measured again when any of it changes.
    struct ExtentKey {
        uint64_t layout = 0;     // every rectangle's size
        uint64_t parent = 0;     // the HUD's and the canvas's place, turn and scale
        uint64_t parts[4] = {};  // its parts' own place, turn and scale (the label's own: its turn and scale)
        unsigned shown = 0;      // which of them are shown
        engine::Quaternion turn{1, 0, 0, 0};
        engine::Vector3 scale{1};
        bool operator==(const ExtentKey&) const = default;
    };
    ExtentKey CurrentExtentKey() const;
    // The screen rectangle the label covers, around its pivot's screen position, pixels; kept until it changes.
    const engine::Rect& Extent() const;
    // The shift that moves the label inside the safe area where the edge would cut it or the character's feet (on
    // screen, pixels) stand inside it.
    engine::Vector2 UncutShift(engine::Vector2 feet, const engine::Rect& bounds) const;

    engine::rx::CompositeDisposable subscriptions;
    int64_t placedFrame = -1;
    // Where the label stands before any lift, and the rectangle it covers there; shown: on the screen.
    engine::Vector3 home{kParked};
    engine::Rect homeBounds;
    bool shown = false;
    float lift = 0;        // pixels up (down where negative), as shown
    float liftTarget = 0;  // pixels, where it is easing to
    mutable engine::Rect extent;
    mutable ExtentKey extentKey;
    mutable bool extentMeasured = false;
};
