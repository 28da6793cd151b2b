/*
 * Builds a small text label in the canvas's top-left corner and hands it to an FPS component to
 * fill, or does nothing outside a development build.
 */
#include "game/frame_rate_readout.h"

#include "engine/platform/platform.h"
#include "engine/ui/text.h"
#include "match/presentation/fps.h"

namespace {

const engine::Vector2 kReadoutSize{160, 48};
// Offsets from the top-left anchor: 16 to the right and, as y grows upwards, 16 down.
const engine::Vector2 kReadoutMargin{16, -16};
constexpr int kReadoutFontSize = 32;
constexpr engine::Color kReadoutColor{1, 1, 1, 0.8f};

}  // namespace

void BuildFrameRateReadout(engine::RectTransform& canvas) {
    if (!engine::Platform::Values().isDevelopmentBuild) {
        return;
    }
    auto& object = engine::GameObject::Create<engine::RectTransform>("FPS", &canvas);
    auto& rect = static_cast<engine::RectTransform&>(object.transform());
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta(kReadoutSize);
    rect.SetAnchoredPosition(kReadoutMargin);
    auto& text = object.AddComponent<engine::Text>();
    text.SetFontSize(kReadoutFontSize);
    text.SetColor(kReadoutColor);
    // Keeps the label from taking presses meant for what lies under it.
    text.raycastTarget = false;
    object.AddComponent<FPS>().m_fps = &text;
}
