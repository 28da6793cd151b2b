#include "game/prefabs/ad_prefabs.h"

#include "engine/resources/prefab_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui/safe_area_bounds.h"
#include "services/ads/banner_background.h"
#include "services/ads/dummy_ads.h"

namespace AdPrefabs {
namespace {

// Above the loading overlay, as a real ad covers everything.
constexpr int kAdSortingOrder = 2000;
const engine::Vector2 kReferenceResolution{1080, 1920};
// Halfway between following the width (0) and following the height (1), so both count equally when
// the screen's shape differs from the reference.
constexpr float kMatchWidthOrHeight = 0.5f;
constexpr engine::Color kBackdrop{0.08f, 0.08f, 0.12f, 1.0f};
constexpr engine::Color kTitleInk{1, 1, 1, 1};
constexpr int kTitleFontSize = 72;
const engine::Vector2 kTitleSize{1000, 200};
constexpr engine::Color kCloseFace{0.9f, 0.9f, 0.92f, 1.0f};
constexpr engine::Color kCloseInk{0.1f, 0.1f, 0.14f, 1.0f};
const engine::Vector2 kCloseSize{120, 120};
// Measured from the top right anchor, so negative values move left and down. With its centre 90
// units in and a half size of 60, the button keeps 30 units from each edge.
const engine::Vector2 kCloseFromTopRight{-90, -90};
constexpr int kCloseFontSize = 64;

// Above the screens, below the loading overlay.
constexpr int kBannerSortingOrder = 900;
// How far the outer cover reaches past the safe area toward the screen's edge, in reference units.
constexpr float kOuterCoverHeight = 200;

}  // namespace

engine::GameObject& DummyAds(engine::Transform* parent) {
    auto& root = engine::GameObject::Create<engine::RectTransform>(DummyAdsTemplateName, parent);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kAdSortingOrder;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = kReferenceResolution;
    scaler.matchWidthOrHeight = kMatchWidthOrHeight;

    // The opaque backdrop takes every hit, so the game behind the ad cannot be pressed.
    auto& background = engine::RectTransform::Create("Background", &root.transform());
    background.Stretch();
    auto& backdrop = background.gameObject().AddComponent<engine::Image>();
    backdrop.SetSprite("white");
    backdrop.SetColor(kBackdrop);

    // The safe area sits inside the backdrop: the backdrop still fills the whole screen, while the
    // title and the close button keep clear of notches and rounded corners.
    auto& safeArea = engine::RectTransform::Create("SafeAreaBounds", &background);
    safeArea.Stretch();
    safeArea.gameObject().AddComponent<Corvane::UI::SafeAreaBounds>();

    auto& titleRect = engine::RectTransform::Create("Title", &safeArea);
    titleRect.SetSizeDelta(kTitleSize);
    auto& title = titleRect.gameObject().AddComponent<engine::Text>();
    title.SetFontSize(kTitleFontSize);
    title.SetAlignment(engine::TextAnchor::MiddleCenter);
    title.SetColor(kTitleInk);
    // The title is for display only and must not take taps.
    title.raycastTarget = false;

    auto& closeRect = engine::RectTransform::Create("CloseButton", &safeArea);
    closeRect.SetAnchors({1, 1}, {1, 1});
    closeRect.SetSizeDelta(kCloseSize);
    closeRect.SetAnchoredPosition(kCloseFromTopRight);
    auto& face = closeRect.gameObject().AddComponent<engine::Image>();
    face.SetSprite("white");
    face.SetColor(kCloseFace);
    auto& close = closeRect.gameObject().AddComponent<engine::Button>();
    auto& crossRect = engine::RectTransform::Create("Label", &closeRect);
    crossRect.Stretch();
    auto& cross = crossRect.gameObject().AddComponent<engine::Text>();
    cross.SetFontSize(kCloseFontSize);
    cross.SetAlignment(engine::TextAnchor::MiddleCenter);
    cross.SetColor(kCloseInk);
    // The label is stretched over the whole button; without raycasts it leaves the tap to the face
    // beneath, which belongs to the button.
    cross.raycastTarget = false;
    cross.SetText("X");

    auto& ads = root.AddComponent<Corvane::Ads::DummyAds>();
    // The listener holds a Ref instead of a plain reference. The Ref tests false once the
    // component is destroyed, so a late click does nothing.
    engine::Ref<Corvane::Ads::DummyAds> target(&ads);
    close.onClick.AddListener([target] {
        if (target)
            target->OnClickCloseButton();
    });
    return root;
}

engine::GameObject& BannerBackground(engine::Transform* parent) {
    auto& root = engine::GameObject::Create<engine::RectTransform>(BannerBackgroundTemplateName, parent);
    root.AddComponent<engine::Canvas>().sortingOrder = kBannerSortingOrder;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = kReferenceResolution;
    scaler.matchWidthOrHeight = kMatchWidthOrHeight;
    auto& safeArea = engine::RectTransform::Create("SafeAreaBounds", &root.transform());
    safeArea.Stretch();
    safeArea.gameObject().AddComponent<Corvane::UI::SafeAreaBounds>();
    for (const char* name : {"InnerCover", "OuterCover"}) {
        auto& cover = engine::RectTransform::Create(name, &safeArea);
        // A starting size only: showing the strip sets the inner cover's height from the
        // calculated banner height.
        cover.SetSizeDelta({0, kOuterCoverHeight});
        auto& image = cover.gameObject().AddComponent<engine::Image>();
        image.SetSprite("white");
        // The covers are plain colour, so taps pass through to whatever lies beneath them.
        image.raycastTarget = false;
    }
    root.AddComponent<Corvane::Ads::BannerBackground>();
    // Switched off last, when the tree is complete; BannerBackground's Show turns the root on and
    // Hide turns it off.
    root.SetActive(false);
    return root;
}

void Register() {
    // Only the builder function is stored. An overlay is made when its template is loaded by name,
    // so registration has to come before the first load.
    engine::PrefabRegistry::Register(DummyAdsTemplateName, DummyAds);
    engine::PrefabRegistry::Register(BannerBackgroundTemplateName, BannerBackground);
}

}  // namespace AdPrefabs
