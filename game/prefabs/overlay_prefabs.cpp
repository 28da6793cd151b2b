#include "game/prefabs/overlay_prefabs.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "services/loading/dialog_view.h"

namespace OverlayPrefabs {
namespace {

// Above every screen and popup of the game.
constexpr int kOverlaySortingOrder = 1000;
const engine::Vector2 kReferenceResolution{1080, 1920};
constexpr float kMatchWidthOrHeight = 0.5f;
constexpr engine::Color kDimming{0, 0, 0, 0.6f};
const engine::Vector2 kIndicatorSize{160, 160};

}  // namespace

engine::GameObject& DialogView(engine::Transform* parent) {
    auto& root = engine::GameObject::Create<engine::RectTransform>("DialogView", parent);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kOverlaySortingOrder;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = kReferenceResolution;
    scaler.matchWidthOrHeight = kMatchWidthOrHeight;

    // The dimming layer takes every hit, so nothing behind it can be pressed while the overlay waits.
    auto& background = engine::GameObject::Create<engine::RectTransform>("Background", &root.transform());
    static_cast<engine::RectTransform&>(background.transform()).Stretch();
    auto& dim = background.AddComponent<engine::Image>();
    dim.SetSprite("white");
    dim.SetColor(kDimming);
    auto& group = background.AddComponent<engine::CanvasGroup>();
    background.SetActive(false);

    auto& indicator = engine::GameObject::Create<engine::RectTransform>("Indicator", &root.transform());
    auto& spinner = static_cast<engine::RectTransform&>(indicator.transform());
    spinner.SetSizeDelta(kIndicatorSize);
    auto& picture = indicator.AddComponent<engine::Image>();
    picture.SetSprite("indicator");
    picture.raycastTarget = false;
    indicator.SetActive(false);

    auto& view = root.AddComponent<Corvane::DialogView>();
    view.background = &group;
    view.indicator = &spinner;
    return root;
}

}  // namespace OverlayPrefabs
