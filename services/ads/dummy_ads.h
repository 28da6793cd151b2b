#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace Corvane::Ads {

// The overlay that stands in for an ad in development builds: a full-screen panel titled "Dummy Interstitial Ad"
// or "Dummy Rewarded Ad" with a close button. It is made from the ad service's template and survives scene loads.
class DummyAds : public engine::Component {
  public:
    enum class AdType : int32_t { Interstitial = 0, Rewarded = 1 };
    static constexpr const char* LabelPath = "Background/SafeAreaBounds/Title";

    void Awake() override;

    void Show(AdType type);
    void Hide();
    // Hides only while the overlay shows that type.
    void Hide(AdType type);
    // The template binds its close button here: a rewarded overlay closes paying ("Dummy", 1).
    void OnClickCloseButton();

    AdType ShownType() const { return type; }
    bool IsShown() const;

  private:
    engine::Text* Label();

    engine::Ref<engine::Text> _label;
    AdType type = AdType::Interstitial;
};

}  // namespace Corvane::Ads
