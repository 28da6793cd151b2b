#include "game/screens/cross_promotion_panel.h"

#include "engine/render/video_player.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "framework/ui/safe_area_bounds.h"
#include "game/screens/screen_parts.h"
#include "services/cross_promotion/ui_video_player.h"

namespace {

using namespace screen_parts;
using engine::Vector2;

// The look of the panel, in canvas units of the 1080x1920 reference. The clip keeps its 16:9 shape.
constexpr Vector2 kFrameSize{330, 262};
constexpr Vector2 kClipSize{304, 171};
constexpr float kClipY = 32;
constexpr Vector2 kTitleSize{304, 56};
constexpr float kTitleY = -92;
constexpr int kTitleFont = 34;
constexpr int kTitleFontSmallest = 20;  // a long title shrinks to fit, down to this
constexpr engine::Color kFrame{0.96f, 0.98f, 1.0f, 0.96f};
// A soft shadow under the frame, so it stands out over the snow.
constexpr Vector2 kShadowGrow{28, 28};
constexpr Vector2 kShadowOffset{0, -10};
constexpr engine::Color kShadow{0.05f, 0.12f, 0.3f, 0.45f};

}  // namespace

Corvane::CrossPromotion::CrossPromotionAdPlayer& BuildCrossPromotionPanel(engine::RectTransform& parent,
                                                                          Vector2 position) {
    using Corvane::CrossPromotion::CrossPromotionAdPlayer;
    auto& root = Rect("CrossPromotionAd", parent, {0, 0});
    root.Stretch();
    auto& group = root.gameObject().AddComponent<engine::CanvasGroup>();
    // Invisible until the title screen plays it.
    group.alpha = 0;
    group.interactable = false;
    group.blocksRaycasts = false;

    auto& safeArea = Rect("SafeArea", root, {0, 0});
    safeArea.Stretch();
    safeArea.gameObject().AddComponent<Corvane::UI::SafeAreaBounds>();

    Picture("Shadow", safeArea, kFrameSize + kShadowGrow, "shadow", kShadow, position + kShadowOffset);
    engine::Image& frame = Picture("CrossPromotionAdButton", safeArea, kFrameSize, "rounded_rect", kFrame, position);
    frame.raycastTarget = true;
    frame.gameObject().AddComponent<engine::Button>();

    auto& middle = Rect("Middle", frame.transform(), kClipSize, {0, kClipY});
    auto& clip = Rect("CrossPromotionAd", middle, kClipSize);
    auto& picture = clip.gameObject().AddComponent<engine::RawImage>();
    picture.raycastTarget = false;  // the frame takes the tap
    auto& player = clip.gameObject().AddComponent<engine::VideoPlayer>();
    player.isLooping = true;
    clip.gameObject().AddComponent<Corvane::CrossPromotion::UIVideoPlayer>();

    auto& bottom = Rect("Bottom", frame.transform(), kTitleSize, {0, kTitleY});
    engine::Text& title = Label("TitleLabel", bottom, kTitleSize, kTitleFont);
    title.SetSupportRichText(false);  // an app's title is shown as written
    title.SetResizeTextForBestFit(true);
    title.SetResizeTextMinSize(kTitleFontSmallest);
    title.SetResizeTextMaxSize(kTitleFont);

    auto& panel = root.gameObject().AddComponent<CrossPromotionAdPlayer>();
    panel.playOnStart = false;
    return panel;
}
