#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/render/atlas.h"
#include "engine/render/sprites.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"

namespace engine {

Graphic::~Graphic() = default;

void Graphic::OnEnable() {
    SetAllDirty();
}

void Graphic::OnDisable() {
    SetLayoutDirty();
}

void Graphic::SetColor(const Color& value) {
    if (value == graphicColor) {
        return;
    }
    graphicColor = value;
    SetVerticesDirty();
}

void Graphic::SetLayoutDirty() {
    LayoutRebuilder::MarkDirty();
}

RectTransform* Graphic::rectTransform() const {
    return AsRect(&transform());
}

Canvas* Graphic::canvas() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        Canvas* c = nullptr;
        if (auto* r = AsRect(t)) {
            c = r->parts().canvas;
        }
        if (c && c->enabled() && !c->IsDestroying()) {
            return c;
        }
    }
    return nullptr;
}

void Graphic::CrossFadeColor(const Color& target, float, bool, bool useAlpha) {
    tintColor = useAlpha ? target : target.WithAlpha(tintColor.a);
}

const Texture* Graphic::mainTexture() const {
    return &Atlas::Shared().texture();
}

void Graphic::OnPopulateMesh(VertexHelper& helper) {
    RectTransform* r = rectTransform();
    if (!r) {
        return;
    }
    const Sprite* white = Sprites::White();
    const Rect& rect = r->rect();
    helper.AddRect(rect.min(), rect.max(), {white->uv.x, white->uv.y}, {white->uv.z, white->uv.w},
                   graphicColor.ToRgba8());
}

void Graphic::BuildGeometry(float pixelScale) {
    RectTransform* r = rectTransform();
    const Rect rect = r ? r->rect() : Rect();
    const uint64_t stamp = GeometryStamp();
    if (!verticesDirty && rect == builtRect && (!UsesPixelScale() || pixelScale == builtScale) && stamp == builtStamp) {
        return;
    }
    verticesDirty = false;
    builtRect = rect;
    builtScale = pixelScale;
    builtStamp = stamp;
    VertexHelper helper(geometryVertices, geometryIndices);
    helper.Clear();
    // The stamp taken before: should the glyphs be made anew meanwhile, the next frame builds again.
    OnPopulateMesh(helper);
    ApplyEffects();
    ++version;
}

void Graphic::ApplyEffects() {
    const auto& components = gameObject().Components();
    bool any = false;
    for (const auto& c : components) {
        if (auto* s = dynamic_cast<Shadow*>(c.get()); s && s->enabled()) {
            any = true;
            break;
        }
    }
    if (!any || geometryVertices.empty()) {
        return;
    }
    // The copies come first, so the graphic itself is drawn over them.
    std::vector<UIVertex> original = geometryVertices;
    std::vector<uint32_t> originalIndices = geometryIndices;
    geometryVertices.clear();
    geometryIndices.clear();
    for (const auto& c : components) {
        auto* s = dynamic_cast<Shadow*>(c.get());
        if (!s || !s->enabled()) {
            continue;
        }
        for (int copy = 0; copy < s->CopyCount(); ++copy) {
            const Vector2 offset = s->CopyOffset(copy);
            const uint32_t base = static_cast<uint32_t>(geometryVertices.size());
            for (UIVertex v : original) {
                v.position += Vector3(offset, 0);
                Color tinted = s->effectColor;
                if (s->useGraphicAlpha) {
                    tinted.a *= static_cast<float>((v.color >> 24) & 0xff) / 255.0f;
                }
                v.color = tinted.ToRgba8();
                geometryVertices.push_back(v);
            }
            for (uint32_t i : originalIndices) {
                geometryIndices.push_back(base + i);
            }
        }
    }
    const uint32_t base = static_cast<uint32_t>(geometryVertices.size());
    geometryVertices.insert(geometryVertices.end(), original.begin(), original.end());
    for (uint32_t i : originalIndices) {
        geometryIndices.push_back(base + i);
    }
}

}  // namespace engine
