#pragma once

// The small building blocks the screens are authored from: rectangles, pictures, labels and push buttons, in
// canvas units of the 1080x1920 reference. Header only.

#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "screens/widgets/effect_button.h"

namespace screen_parts {

inline constexpr engine::Color kInk{0.16f, 0.24f, 0.38f, 1.0f};
inline constexpr engine::Color kCap{0.8f, 0.83f, 0.88f, 1.0f};
inline constexpr engine::Color kBase{0.56f, 0.6f, 0.66f, 1.0f};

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
