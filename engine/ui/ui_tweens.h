#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Renderer;

// Tweens of the user interface's and the renderer's values; each has the component as its target, so it stops
// when the component goes and tween::Kill(component) ends it.
namespace tween {

// The colour of an image or a text (the whole colour, or its alpha alone).
Tween GraphicColor(Graphic& graphic, const Color& to, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
// The share of a filled image that shows (kept within 0..1).
Tween FillAmount(Image& image, float to, float duration);
// A named colour of a renderer's own copy of a material ("_Color" is the main colour).
Tween MaterialColor(Renderer& renderer, const Color& to, float duration, int materialIndex = 0,
                    const std::string& property = "_Color");
Tween AnchorPos(RectTransform& rect, const Vector2& to, float duration);
Tween AnchorPosX(RectTransform& rect, float to, float duration);
Tween AnchorPosY(RectTransform& rect, float to, float duration);
Tween SizeDelta(RectTransform& rect, const Vector2& to, float duration);

}  // namespace tween
}  // namespace engine
