#include "engine/ui/ui_tweens.h"

#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::tween {

Tween GraphicColor(Graphic& graphic, const Color& to, float duration) {
    Graphic* g = &graphic;
    return To([g] { return g->color(); }, [g](const Color& c) { g->SetColor(c); }, to, duration).SetTarget(graphic);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return To([g] { return g->color().a; }, [g](float a) { g->SetColor(g->color().WithAlpha(a)); }, alpha, duration)
        .SetTarget(graphic);
}

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* c = &group;
    return To([c] { return c->alpha; }, [c](float a) { c->alpha = a; }, alpha, duration).SetTarget(group);
}

Tween FillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    return To([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, to, duration).SetTarget(image);
}

Tween MaterialColor(Renderer& renderer, const Color& to, float duration, int materialIndex,
                    const std::string& property) {
    Renderer* r = &renderer;
    return To(
               [r, materialIndex, property] {
                   Material* m = r->GetMaterial(materialIndex);
                   return m ? m->GetColor(property) : Color::Clear();
               },
               [r, materialIndex, property](const Color& c) {
                   if (Material* m = r->GetMaterial(materialIndex)) {
                       m->SetColor(property, c);
                   }
               },
               to, duration)
        .SetTarget(renderer);
}

Tween AnchorPos(RectTransform& rect, const Vector2& to, float duration) {
    RectTransform* r = &rect;
    return To([r] { return r->anchoredPosition(); }, [r](const Vector2& p) { r->SetAnchoredPosition(p); }, to, duration)
        .SetTarget(rect);
}

Tween AnchorPosX(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    return To([r] { return r->anchoredPosition().x; },
              [r](float x) {
                  r->SetAnchoredPosition({x, r->anchoredPosition().y});
              },
              to, duration)
        .SetTarget(rect);
}

Tween AnchorPosY(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    return To([r] { return r->anchoredPosition().y; },
              [r](float y) {
                  r->SetAnchoredPosition({r->anchoredPosition().x, y});
              },
              to, duration)
        .SetTarget(rect);
}

Tween SizeDelta(RectTransform& rect, const Vector2& to, float duration) {
    RectTransform* r = &rect;
    return To([r] { return r->sizeDelta(); }, [r](const Vector2& s) { r->SetSizeDelta(s); }, to, duration)
        .SetTarget(rect);
}

}  // namespace engine::tween
