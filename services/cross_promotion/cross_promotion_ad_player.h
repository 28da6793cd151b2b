#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "services/cross_promotion/cross_promotion_ad_setting.h"

namespace Corvane::CrossPromotion {

class UIVideoPlayer;

// The title screen's panel that promotes another of the maker's apps: its clip, its title, and a tap that opens
// the app's tracking link; the clip's start reports an impression to the tracking server. A clip that cannot be
// decoded hides the panel.
class CrossPromotionAdPlayer : public engine::Component {
  public:
    static constexpr const char* ButtonPath = "SafeArea/CrossPromotionAdButton";
    static constexpr const char* VideoPath = "SafeArea/CrossPromotionAdButton/Middle/CrossPromotionAd";
    static constexpr const char* TitlePath = "SafeArea/CrossPromotionAdButton/Bottom/TitleLabel";
    static constexpr const char* AdjustLinkFormat = "{0}?campaign={1}&adgroup={2}";
    static constexpr const char* TenjinLinkFormat = "{0}?advertising_id={1}&bundle_id={2}&platform={3}";

    bool playOnStart = true;

    void Start() override;
    void Show();
    void Hide();
    void Play();
    // The clip of the last Play could not be decoded (the panel hid itself), until the next Play.
    bool ClipFailed() const { return clipFailed; }

    // The link with the tracking parameters of its style, each value percent-encoded.
    static std::string AddLinkParameters(const std::string& link, const CrossPromotionAdSetting& setting);
    // Sends a GET request and logs what came back.
    void GetRequest(const std::string& uri);

  private:
    engine::Button* AdButton();
    UIVideoPlayer* VideoPlayer();
    engine::Text* AdTitle();
    engine::CanvasGroup* Group();

    engine::Ref<engine::Button> _crossPromotionAdButton;
    engine::Ref<UIVideoPlayer> _uiVideoPlayer;
    engine::Ref<engine::Text> _adTitle;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool clipFailed = false;
};

}  // namespace Corvane::CrossPromotion
