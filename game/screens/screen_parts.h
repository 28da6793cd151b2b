#pragma once

// The small building blocks the screens are authored from: rectangles, pictures, labels and push buttons, in
// canvas units of the 1080x1920 reference. Header only.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "screens/widgets/effect_button.h"

namespace screen_parts {

inline constexpr engine::Color kInk{0.16f, 0.24f, 0.38f, 1.0f};
inline constexpr engine::Color kCap{0.8f, 0.83f, 0.88f, 1.0f};
inline constexpr engine::Color kBase{0.56f, 0.6f, 0.66f, 1.0f};
// The dark edge of a light text that stands over the 3D scene (the white arena, the sky), and its width in canvas
// units of the reference; titles of 90 units and more take the wider one.
inline constexpr engine::Color kTextEdge{0.05f, 0.1f, 0.2f, 0.8f};
inline constexpr engine::Vector2 kTextEdgeDistance{2, -2};
inline constexpr engine::Vector2 kWideTextEdgeDistance{4, -4};
// The smallest share of its font size a label shrinks to, to stay whole on its button or banner.
inline constexpr float kBestFitLeast = 0.5f;

inline engine::RectTransform& Rect(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                                   engine::Vector2 position = {0, 0}) {
    auto& rect = engine::RectTransform::Create(name, &parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

inline engine::Image& Picture(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                              const char* sprite, engine::Color color, engine::Vector2 position = {0, 0},
                              engine::Image::Type type = engine::Image::Type::Sliced) {
    auto& image = Rect(name, parent, size, position).gameObject().AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetType(type);
    image.SetColor(color);
    image.raycastTarget = false;
    return image;
}

inline engine::Text& Label(const std::string& name, engine::Transform& parent, engine::Vector2 size, int fontSize,
                           engine::Vector2 position = {0, 0},
                           engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                           engine::Color color = kInk) {
    auto& label = Rect(name, parent, size, position).gameObject().AddComponent<engine::Text>();
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(color);
    label.raycastTarget = false;
    return label;
}

// The relative luminance of a colour (0 black to 1 white), as legibility is judged by.
inline float RelativeLuminance(engine::Color c) {
    auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// Texts on a panel keep at least this contrast with it (1 the same colour, 21 black on white).
inline constexpr float kLeastContrast = 4.5f;

// The ink for a label on a cap or panel of that colour: the wanted one where it stands out enough, else the dark
// ink (white on a light green, orange or gold cap does not read).
inline engine::Color InkOn(engine::Color panel, engine::Color wanted = engine::Color::White()) {
    const float a = RelativeLuminance(panel) + 0.05f;
    const float b = RelativeLuminance(wanted) + 0.05f;
    return std::max(a, b) / std::min(a, b) >= kLeastContrast ? wanted : kInk;
}

// A dark edge round a text over the 3D scene, so it reads on snow and sky alike.
inline engine::Outline& Outlined(engine::Text& text) {
    if (auto* existing = text.gameObject().GetComponent<engine::Outline>())
        return *existing;
    auto& edge = text.gameObject().AddComponent<engine::Outline>();
    edge.effectColor = kTextEdge;
    edge.effectDistance = kTextEdgeDistance;
    return edge;
}

// A text that shrinks from its font size (down to kBestFitLeast of it) rather than being cut, for labels whose
// length the language decides.
inline engine::Text& ShrinksToFit(engine::Text& text) {
    text.SetResizeTextMaxSize(text.fontSize());
    text.SetResizeTextMinSize(static_cast<int>(static_cast<float>(text.fontSize()) * kBestFitLeast));
    text.SetResizeTextForBestFit(true);
    return text;
}

// Lays the children of rect side by side (a HorizontalLayoutGroup) or one under another (a VerticalLayoutGroup),
// spacing canvas units apart and gathered at alignment, each keeping the size it was built with.
template <typename Group>
Group& LineOfFixedChildren(engine::RectTransform& rect, float spacing, engine::TextAnchor alignment) {
    auto& group = rect.gameObject().AddComponent<Group>();
    group.SetSpacing(spacing);
    group.SetChildAlignment(alignment);
    group.SetChildControlWidth(false);
    group.SetChildControlHeight(false);
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    return group;
}

// A push button whose cap stands on its base, carrying an arrow pointing back (to the left).
inline EffectButton& BackArrowButton(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                                     engine::Vector2 position) {
    engine::Image& base = Picture(name, parent, size, "rounded_rect", kBase, position);
    engine::Image& cap = Picture(name + "Cap", base.transform(), size, "rounded_rect", kCap);
    base.raycastTarget = true;
    auto& button = base.gameObject().AddComponent<EffectButton>();
    button.Base = &base;
    button.Cap = &cap;
    cap.transform().SetLocalPosition({0, button.Depth, 0});
    Picture("Icon", cap.transform(), size * 0.55f, "arrow_left", kInk, {0, 0}, engine::Image::Type::Simple);
    return button;
}

}  // namespace screen_parts
