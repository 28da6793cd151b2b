#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text.h"

namespace Corvane::Store::Rate {

class RateStar;

// The rating dialog: a title and five stars over a background. Pressing a star (and sliding across the stars)
// chooses a score, releasing rates it; tapping the background puts the question off. Input in the first
// waitTapDuration seconds after showing is ignored, so a tap meant for the screen below does not answer it.
// Made from its template on each show and destroyed when hidden.
class RateDialog : public engine::Component {
  public:
    static constexpr int MinRateScore = 0;
    static constexpr int MaxRateScore = 5;
    // Canvas reference resolutions, in canvas units, for a tall and a wide screen.
    static constexpr engine::Vector2 PortraitReference{900, 1600};
    static constexpr engine::Vector2 LandscapeReference{1600, 900};
    static constexpr const char* BackgroundPath = "Background";
    static constexpr const char* TitlePath = "Background/Dialog/Title";
    static constexpr const char* StarsPath = "Background/Dialog/Stars";

    float waitTapDuration = 0.5f;  // seconds of game time

    virtual void Show(const std::string& title);
    virtual void Hide();
    // The background tap: puts the question off.
    void PostponeToRate();
    void SetRateScore(int rate, bool animate);

    void OnPointerDownStar(int index);
    void OnPointerEnterStar(int index);
    void OnPointerExitStar(int index);
    void OnPointerUpStar(int index);

    int RateScore() const { return rateScore; }
    bool IsAvailable() const { return isAvailable; }
    bool IsSelecting() const { return isSelecting; }
    // The live stars in index order.
    std::vector<RateStar*> Stars();

    void Awake() override;

  private:
    engine::CanvasScaler* Canvas();
    engine::Button* Background();
    engine::Text* TitleLabel();

    engine::Ref<engine::CanvasScaler> _canvas;
    engine::Ref<engine::Button> _background;
    engine::Ref<engine::Text> _titleLabel;
    std::vector<engine::Ref<RateStar>> _stars;
    bool starsFound = false;
    bool isAvailable = false;
    bool isSelecting = false;
    int rateScore = 0;
};

}  // namespace Corvane::Store::Rate
