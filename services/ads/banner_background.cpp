/*
 * Colours, sizes and anchors the two cover images behind the ad banner. Show activates the object,
 * stores the colour and passes the height from CalcBannerHeight to DoLayout, which anchors the
 * covers by the ad manager's banner position. The covers and the safe area are looked up on first
 * use and kept in refs that later calls share. The position is read only while DoLayout runs, so a
 * change of position shows after the next layout.
 */
#include "services/ads/banner_background.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/screen_utility.h"
#include "framework/ui/ui_extensions.h"
#include "services/ads/ad_manager.h"

namespace Corvane::Ads {
namespace {

// Banner heights in density-independent units: the standard banner, the short one of small landscape-like screens,
// and the tall one of tablets.
constexpr float kStandardDp = 50;
constexpr float kShortDp = 32;
constexpr float kTallDp = 90;
// Screen heights in density-independent units up to which the short and the standard banners serve.
constexpr float kShortScreenDp = 400;
constexpr float kStandardScreenDp = 720;

// Gives null both when the path has no child and when the child has no Image, so callers need one
// test for either case.
engine::Image* ImageAt(engine::Transform& root, const char* path) {
    engine::Transform* child = root.Find(path);
    return child ? child->gameObject().GetComponent<engine::Image>() : nullptr;
}

// Needs a cover whose transform is a RectTransform, since the cast is unchecked. With the anchors
// used below, x runs from 0 to 1 and both y values are equal, so the cover follows its parent's
// width. The zero anchored position then puts the pivot exactly on the anchor line.
void Place(engine::Image& cover, engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot) {
    auto& rect = static_cast<engine::RectTransform&>(cover.transform());
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition({0, 0});
}

}  // namespace

void BannerBackground::Start() {
    gameObject().KeepAcrossScenes();
}

UI::SafeAreaBounds* BannerBackground::SafeArea() {
    // A lookup that finds nothing leaves the ref empty, so the next call searches again.
    if (!_safeArea)
        _safeArea = engine::Ref<UI::SafeAreaBounds>(GetComponentInChildren<UI::SafeAreaBounds>(true));
    return _safeArea.Get();
}

engine::Image* BannerBackground::InnerCover() {
    if (!_innerCover)
        _innerCover = engine::Ref<engine::Image>(ImageAt(transform(), InnerCoverPath));
    return _innerCover.Get();
}

engine::Image* BannerBackground::OuterCover() {
    if (!_outerCover)
        _outerCover = engine::Ref<engine::Image>(ImageAt(transform(), OuterCoverPath));
    return _outerCover.Get();
}

void BannerBackground::Show(engine::Color shown) {
    gameObject().SetActive(true);
    // Only an alpha of zero or less falls back to white; a faint colour with alpha 0.1 is kept as
    // given.
    color = shown.a > 0 ? shown : engine::Color::White();
    if (auto* inner = InnerCover())
        inner->SetColor(color);
    if (auto* outer = OuterCover())
        outer->SetColor(color);
    DoLayout(CalcBannerHeight());
}

void BannerBackground::Hide() {
    gameObject().SetActive(false);
}

float BannerBackground::CalcBannerHeight() {
    using UI::DisplayMetricsUtil;
    const auto& ads = AdManager::Instance();
    const auto& values = engine::Platform::Values();
    float dp = ScreenUtility::IsPortrait() ? kStandardDp : kShortDp;
    // Tested before the device branches, so this adapter gets 50 even on a tablet that would
    // otherwise get 90.
    if (!ads.ShouldUseDummyInterstitialAds() && ads.MediationType() == AdMediationType::MopubWaterfall) {
        dp = kStandardDp;
    } else if (values.runtimePlatform == engine::RuntimePlatform::IPhonePlayer &&
               values.deviceModel.find("iPad") != std::string::npos) {
        dp = kTallDp;
    } else if (values.runtimePlatform == engine::RuntimePlatform::Android) {
        // The limits are converted to pixels to match the screen height, and both are inclusive.
        // At 2 pixels per unit they are 800 and 1440, so a 1280-pixel screen takes the standard 50
        // units, returned as 100 pixels.
        const float screen = static_cast<float>(DisplayMetricsUtil::HeightPixel());
        dp = screen <= DisplayMetricsUtil::DpToPx(kShortScreenDp)      ? kShortDp
             : screen <= DisplayMetricsUtil::DpToPx(kStandardScreenDp) ? kStandardDp
                                                                       : kTallDp;
    }
    return DisplayMetricsUtil::DpToPx(dp);
}

void BannerBackground::DoLayout(float height) {
    if (auto* safeArea = SafeArea())
        safeArea->ApplySafeArea();
    engine::Image* inner = InnerCover();
    engine::Image* outer = OuterCover();
    if (!inner || !outer) {
        return;
    }
    switch (AdManager::Instance().BannerPosition()) {
        case AdPosition::TopLeft:
        case AdPosition::TopCenter:
        case AdPosition::TopRight:
            // Both covers meet on the top line of their parent: the inner one hangs down from it
            // by its top pivot, and the outer one rises from it by its bottom pivot.
            Place(*inner, {0, 1}, {1, 1}, {0.5f, 1});
            // The centred case switches the outer cover off, so each edge case has to switch it on
            // again.
            outer->gameObject().SetActive(true);
            Place(*outer, {0, 1}, {1, 1}, {0.5f, 0});
            break;
        case AdPosition::BottomLeft:
        case AdPosition::BottomCenter:
        case AdPosition::BottomRight:
            Place(*inner, {0, 0}, {1, 0}, {0.5f, 0});
            outer->gameObject().SetActive(true);
            Place(*outer, {0, 0}, {1, 0}, {0.5f, 1});
            break;
        case AdPosition::Centered:
            Place(*inner, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f});
            outer->gameObject().SetActive(false);
            break;
    }
    // Only the inner cover takes the banner's height; the outer one keeps the height it already
    // has.
    UI::UIExtensions::SetDeltaHeight(*inner, height);
}

}  // namespace Corvane::Ads
