/*
 * Builds a pill-shaped panel holding a coin picture and a text label, then adds a CoinCounter to
 * the panel and gives it the label to write to.
 */
#include "game/screens/coin_panel_screen.h"

#include "game/screens/screen_parts.h"
#include "screens/widgets/coin_counter.h"

namespace {

using namespace screen_parts;
using engine::Vector2;

// In canvas units of the 1080x1920 reference: under the new layout's rank gauge, at the right edge.
constexpr Vector2 kPanelSize{250, 100};
// Measured from the middle of the canvas: 390 plus half the panel's width, 125, puts its right
// edge at 515, inside the 540 half-width.
constexpr Vector2 kPanelPosition{390, 680};
constexpr int kCountFont = 50;
constexpr engine::Color kPanel{0.1f, 0.15f, 0.3f, 0.8f};
constexpr engine::Color kCoin{1.0f, 0.78f, 0.22f, 1.0f};

}  // namespace

void BuildCoinPanel(engine::RectTransform& canvas) {
    engine::Image& panel = Picture("CoinCounter", canvas, kPanelSize, "pill", kPanel, kPanelPosition);
    Picture("Coin", panel.transform(), {76, 76}, "coin", kCoin, {-75, 0}, engine::Image::Type::Simple);
    auto& coins = panel.gameObject().AddComponent<CoinCounter>();
    coins.counter = &Label("Counter", panel.transform(), {150, 90}, kCountFont, {35, 0},
                           engine::TextAnchor::MiddleCenter, engine::Color::White());
}
