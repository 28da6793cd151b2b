#pragma once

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
// that would stand wholly beyond stays with it, out of sight.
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

    void SetPlayer(BallHolderController& player);
    // Follows the character on screen; the HUD's late frames of a match call it through the states' streams.
    void Place();
    // The screen rectangle the label covers (its backdrop, name, rank icon and tier number), pixels.
    engine::Rect ScreenBounds() const;

    void Start() override;
    void OnDestroy() override;

  private:
    // Moves the label inside the safe area where the edge would cut it or the character's feet (on screen, pixels)
    // stand inside it.
    void KeepUncut(engine::Vector2 feet);

    engine::rx::CompositeDisposable subscriptions;
};
