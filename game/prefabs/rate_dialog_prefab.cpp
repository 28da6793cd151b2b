#include "game/prefabs/rate_dialog_prefab.h"

#include "engine/resources/prefab_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/rating/rate_dialog.h"
#include "services/rating/rate_star.h"

namespace RateDialogPrefab {
namespace {

using Corvane::Store::Rate::RateStar;

// Above the screens, below the loading overlay.
constexpr int kSortingOrder = 900;
constexpr float kMatchWidthOrHeight = 0.5f;
constexpr engine::Color kDimming{0, 0, 0, 0.55f};
constexpr engine::Color kPanelColor{0.95f, 0.97f, 1.0f, 1};
constexpr engine::Color kTitleColor{0.15f, 0.2f, 0.35f, 1};
constexpr engine::Color kStarOn{1.0f, 0.78f, 0.1f, 1};
constexpr engine::Color kStarOff{0.55f, 0.6f, 0.68f, 1};
const engine::Vector2 kPanelSize{760, 420};
const engine::Vector2 kTitleSize{700, 100};
const engine::Vector2 kTitlePosition{0, 110};
constexpr int kTitleFontSize = 56;
const engine::Vector2 kStarsPosition{0, -60};
constexpr int kStarCount = 5;
constexpr float kStarSize = 120;
constexpr float kStarSpacing = 135;
constexpr const char* kStarSprite = "star";

engine::RectTransform& Element(const char* name, engine::Transform& parent, engine::Vector2 size,
                               engine::Vector2 position = engine::Vector2(0)) {
    auto& object = engine::GameObject::Create<engine::RectTransform>(name, &parent);
    auto& rect = static_cast<engine::RectTransform&>(object.transform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

}  // namespace

engine::GameObject& RateDialog(engine::Transform* parent) {
    auto& root = engine::GameObject::Create<engine::RectTransform>(TemplateName, parent);
    root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.matchWidthOrHeight = kMatchWidthOrHeight;

    auto& background = Element("Background", root.transform(), {0, 0});
    background.Stretch();
    auto& dim = background.gameObject().AddComponent<engine::Image>();
    dim.SetSprite("white");
    dim.SetColor(kDimming);
    auto& postpone = background.gameObject().AddComponent<engine::Button>();
    postpone.transition = engine::Selectable::Transition::None;

    // The panel takes its own clicks, so a tap beside the stars does not reach the background and put it off.
    auto& panel = Element("Dialog", background, kPanelSize);
    auto& face = panel.gameObject().AddComponent<engine::Image>();
    face.SetSprite("rounded_rect");
    face.SetType(engine::Image::Type::Sliced);
    face.SetColor(kPanelColor);
    panel.gameObject().AddComponent<engine::Button>().transition = engine::Selectable::Transition::None;

    auto& title = Element("Title", panel, kTitleSize, kTitlePosition).gameObject().AddComponent<engine::Text>();
    title.SetFontSize(kTitleFontSize);
    title.SetAlignment(engine::TextAnchor::MiddleCenter);
    title.SetColor(kTitleColor);
    title.raycastTarget = false;

    auto& stars = Element("Stars", panel, {kStarSpacing * kStarCount, kStarSize}, kStarsPosition);
    for (int i = 0; i < kStarCount; ++i) {
        const float x = (static_cast<float>(i) - (kStarCount - 1) / 2.0f) * kStarSpacing;
        auto& rect = Element("Star", stars, {kStarSize, kStarSize}, {x, 0});
        auto& picture = rect.gameObject().AddComponent<engine::Image>();
        picture.SetSprite(kStarSprite);
        auto& star = rect.gameObject().AddComponent<RateStar>();
        star.index = i;
        star.onSprite = kStarSprite;
        star.offSprite = kStarSprite;
        star.onColor = kStarOn;
        star.offColor = kStarOff;
        star.image = &picture;
    }

    auto& dialog = root.AddComponent<Corvane::Store::Rate::RateDialog>();
    engine::Ref<Corvane::Store::Rate::RateDialog> bound(&dialog);
    postpone.onClick.AddListener([bound] {
        if (bound)
            bound->PostponeToRate();
    });
    return root;
}

void Register() {
    engine::PrefabRegistry::Register(TemplateName, RateDialog);
}

}  // namespace RateDialogPrefab
