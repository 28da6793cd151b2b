#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "framework/ui/safe_area_bounds.h"

namespace Corvane::Ads {

// The coloured strip the ad service can draw behind the banner for adapters that ask for one: an inner cover the
// banner's height inside the safe area, and an outer cover that carries it on to the screen's edge. It is made from
// the ad service's template and survives scene loads.
class BannerBackground : public engine::Component {
  public:
    static constexpr const char* InnerCoverPath = "SafeAreaBounds/InnerCover";
    static constexpr const char* OuterCoverPath = "SafeAreaBounds/OuterCover";

    void Start() override;

    // Activates the strip in the colour (white when it is transparent) laid out for the banner.
    void Show(engine::Color color);
    // Deactivates it; the ad service destroys it with the banner.
    void Hide();

    // The banner's height in pixels for this device and adapter.
    static float CalcBannerHeight();
    void DoLayout(float height);

    engine::Color CurrentColor() const { return color; }
    engine::Image* InnerCover();
    engine::Image* OuterCover();

  private:
    UI::SafeAreaBounds* SafeArea();

    engine::Ref<UI::SafeAreaBounds> _safeArea;
    engine::Ref<engine::Image> _innerCover;
    engine::Ref<engine::Image> _outerCover;
    engine::Color color = engine::Color::White();
};

}  // namespace Corvane::Ads
