#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/component_registry.h"
#include "engine/render/font_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertex_helper.h"

namespace engine {
namespace {

Matrix4 LocalMatrix(const Transform& t) {
    return glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Matrix4(1.0f), t.localScale());
}

Vector2 Apply2D(const Matrix4& m, float x, float y) {
    return Vector2(m * Vector4(x, y, 0, 1));
}

// The axis-aligned bounds, in the canvas's space, of a rectangle placed by m.
Rect BoundsOf(const Matrix4& m, const Rect& r) {
    Vector2 a = Apply2D(m, r.xMin(), r.yMin()), b = Apply2D(m, r.xMin(), r.yMax());
    Vector2 c = Apply2D(m, r.xMax(), r.yMax()), d = Apply2D(m, r.xMax(), r.yMin());
    Vector2 lo = glm::min(glm::min(a, b), glm::min(c, d));
    Vector2 hi = glm::max(glm::max(a, b), glm::max(c, d));
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

float Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

// Whether p lies inside the quadrilateral placed by m over rectangle r (which must have an area).
bool InsideQuad(const Matrix4& m, const Rect& r, const Vector2& p) {
    const Vector2 q[4] = {Apply2D(m, r.xMin(), r.yMin()), Apply2D(m, r.xMin(), r.yMax()),
                          Apply2D(m, r.xMax(), r.yMax()), Apply2D(m, r.xMax(), r.yMin())};
    const float area = Cross(q[1] - q[0], q[2] - q[0]) + Cross(q[2] - q[0], q[3] - q[0]);
    if (std::abs(area) < 1e-6f) {
        return false;  // scaled to nothing
    }
    const float sign = area > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i) {
        if (Cross(q[(i + 1) % 4] - q[i], p - q[i]) * sign < 0) {
            return false;
        }
    }
    return true;
}

uint32_t Multiply(uint32_t packed, const Color& by) {
    auto channel = [&](int shift, float k) {
        float v = static_cast<float>((packed >> shift) & 0xff) * k;
        return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)) << shift;
    };
    return channel(0, by.r) | channel(8, by.g) | channel(16, by.b) | channel(24, by.a);
}

UIVertex Lerp(const UIVertex& a, const UIVertex& b, float t) {
    UIVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    uint32_t c = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float ca = static_cast<float>((a.color >> shift) & 0xff), cb = static_cast<float>((b.color >> shift) & 0xff);
        c |= static_cast<uint32_t>(ca + (cb - ca) * t + 0.5f) << shift;
    }
    v.color = c;
    return v;
}

}  // namespace

UISystem& UISystem::Instance() {
    static UISystem* instance = [] {
        auto* system = new UISystem();  // lives for the process, as the renderer may call it at any time
        CanvasDrawer::Install(system);
        return system;
    }();
    return *instance;
}

void UISystem::PlaceRootCanvas(Canvas& canvas, int screenWidth, int screenHeight, float dpi) {
    RectTransform* rt = canvas.rectTransform();
    if (!rt) {
        return;
    }
    const RenderMode mode = canvas.effectiveRenderMode();
    if (mode == RenderMode::WorldSpace) {
        return;
    }
    Camera* camera = mode == RenderMode::ScreenSpaceCamera ? canvas.worldCamera.Get() : nullptr;
    const float width = camera ? static_cast<float>(camera->pixelWidth()) : static_cast<float>(screenWidth);
    const float height = camera ? static_cast<float>(camera->pixelHeight()) : static_cast<float>(screenHeight);
    if (CanvasScaler* scaler = rt->parts().scaler) {
        canvas.scaleFactor = scaler->ComputeScaleFactor(width, height, dpi);
    }
    const float scale = canvas.scaleFactor > 0 ? canvas.scaleFactor : 1.0f;
    rt->SetPivot(Vector2(0.5f));
    rt->SetSizeDelta({width / scale, height / scale});
    Vector3 position;
    Quaternion rotation = math::Identity();
    float worldScale = scale;
    if (camera) {
        const Transform& ct = camera->transform();
        const float distance = canvas.planeDistance;
        position = ct.position() + ct.forward() * distance;
        rotation = ct.rotation();
        const float viewHeight = camera->orthographic
                                     ? 2.0f * camera->orthographicSize
                                     : 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * math::kDeg2Rad);
        worldScale = scale * viewHeight / height;
    } else {
        position = Vector3(width * 0.5f, height * 0.5f, 0);
    }
    Transform* parent = rt->parent();
    Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1);
    auto safe = [](float v) { return std::abs(v) > 1e-12f ? v : 1.0f; };
    const Vector3 local(worldScale / safe(parentScale.x), worldScale / safe(parentScale.y),
                        worldScale / safe(parentScale.z));
    if (rt->localScale() != local) {
        rt->SetLocalScale(local);
    }
    if (rt->rotation() != rotation) {
        rt->SetRotation(rotation);
    }
    if (glm::length(rt->position() - position) > 1e-5f * std::max(1.0f, glm::length(position))) {
        rt->SetPosition(position);
    }
}

void UISystem::UpdateCanvases(Scene& scene) {
    const PlatformValues& platform = Platform::Values();
    for (Canvas* c : ComponentRegistry<Canvas>::Items()) {
        if (&c->gameObject().scene() == &scene && c->isRootCanvas()) {
            PlaceRootCanvas(*c, std::max(platform.screenWidth, 1), std::max(platform.screenHeight, 1), platform.dpi);
        }
    }
    LayoutRebuilder::Update(scene);
}

bool UISystem::HierarchyBefore(const CanvasDraw& a, const CanvasDraw& b) {
    const int n = std::min(a.pathLength, b.pathLength);
    for (int i = 0; i < n; ++i) {
        if (a.path[i] != b.path[i]) {
            return a.path[i] < b.path[i];
        }
    }
    if (a.pathLength != b.pathLength) {
        return a.pathLength < b.pathLength;  // a canvas before the canvases inside it
    }
    return a.sequence < b.sequence;
}

void UISystem::CollectCanvases(Scene& scene) {
    draws.clear();
    int sequence = 0;
    for (Canvas* c : ComponentRegistry<Canvas>::Items()) {
        if (&c->gameObject().scene() != &scene || c->IsDestroying() || !c->rectTransform()) {
            continue;
        }
        const bool root = c->isRootCanvas();
        if (!root && !c->overrideSorting) {
            continue;  // drawn with its parent canvas
        }
        CanvasDraw d;
        d.canvas = c;
        d.root = root ? c : c->rootCanvas();
        d.mode = static_cast<int>(d.root->effectiveRenderMode());
        d.camera = d.mode == static_cast<int>(RenderMode::ScreenSpaceCamera) ? d.root->worldCamera.Get() : nullptr;
        d.sortingOrder = c->sortingOrder;
        d.sequence = sequence++;
        // The path of sibling indices from the top of the hierarchy, so that equal sorting orders draw in
        // hierarchy order (later siblings on top) whenever the canvases were enabled.
        int reversed[64];
        int depth = 0;
        for (const Transform* t = &c->transform(); t && depth < 64; t = t->parent()) {
            reversed[depth++] = t->GetSiblingIndex();
        }
        d.pathLength = std::min(depth, 12);
        for (int i = 0; i < d.pathLength; ++i) {
            d.path[i] = reversed[depth - 1 - i];
        }
        d.rootToWorld = d.root->transform().localToWorldMatrix();
        d.canvasToRoot = root ? Matrix4(1.0f) : glm::inverse(d.rootToWorld) * c->transform().localToWorldMatrix();
        d.pixelScale = d.mode == static_cast<int>(RenderMode::WorldSpace) ? std::max(d.root->scaleFactor, 1e-3f)
                                                                          : std::max(d.root->scaleFactor, 1e-3f);
        // Groups above a canvas that sorts on its own still fade it and let hits through.
        if (!root) {
            for (const Transform* t = c->transform().parent(); t; t = t->parent()) {
                const auto* r = AsRect(t);
                const CanvasGroup* g = r ? r->parts().group : nullptr;
                if (g && g->enabled()) {
                    d.startAlpha *= g->alpha;
                    d.startBlocks = d.startBlocks && g->blocksRaycasts;
                    if (g->ignoreParentGroups)
                        break;
                }
                if (t == &d.root->transform())
                    break;
            }
        }
        draws.push_back(d);
    }
    std::sort(draws.begin(), draws.end(), [](const CanvasDraw& a, const CanvasDraw& b) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        return HierarchyBefore(a, b);
    });
}

UISystem::Item& UISystem::BatchFor(const Texture* texture, BlendMode blend) {
    if (items.size() > building->firstItem) {
        Item& last = items.back();
        if (last.kind == ItemKind::Vertices && last.texture == texture && last.blend == blend) {
            return last;
        }
    }
    Item item;
    item.kind = ItemKind::Vertices;
    item.texture = texture;
    item.blend = blend;
    item.firstVertex = vertices.size();
    item.firstIndex = indices.size();
    items.push_back(item);
    return items.back();
}

void UISystem::AddTriangle(std::vector<UIVertex>& out, std::vector<uint32_t>& outIndices, const UIVertex& a,
                           const UIVertex& b, const UIVertex& c, const ClipRect& clip) {
    auto push = [&](const UIVertex& v) {
        out.push_back(v);
        return static_cast<uint32_t>(out.size() - 1);
    };
    if (clip.active) {
        const Rect& r = clip.rect;
        const float x0 = std::min({a.position.x, b.position.x, c.position.x});
        const float x1 = std::max({a.position.x, b.position.x, c.position.x});
        const float y0 = std::min({a.position.y, b.position.y, c.position.y});
        const float y1 = std::max({a.position.y, b.position.y, c.position.y});
        if (x1 <= r.xMin() || x0 >= r.xMax() || y1 <= r.yMin() || y0 >= r.yMax()) {
            return;  // wholly outside
        }
        if (!(x0 >= r.xMin() && x1 <= r.xMax() && y0 >= r.yMin() && y1 <= r.yMax())) {
            // Cut by each edge of the clip rectangle in turn.
            UIVertex poly[12], next[12];
            int n = 3;
            poly[0] = a;
            poly[1] = b;
            poly[2] = c;
            for (int edge = 0; edge < 4 && n > 0; ++edge) {
                auto inside = [&](const UIVertex& v) {
                    switch (edge) {
                        case 0:
                            return v.position.x >= r.xMin();
                        case 1:
                            return v.position.x <= r.xMax();
                        case 2:
                            return v.position.y >= r.yMin();
                        default:
                            return v.position.y <= r.yMax();
                    }
                };
                auto cut = [&](const UIVertex& p, const UIVertex& q) {
                    float t = 0;
                    switch (edge) {
                        case 0:
                            t = (r.xMin() - p.position.x) / (q.position.x - p.position.x);
                            break;
                        case 1:
                            t = (r.xMax() - p.position.x) / (q.position.x - p.position.x);
                            break;
                        case 2:
                            t = (r.yMin() - p.position.y) / (q.position.y - p.position.y);
                            break;
                        default:
                            t = (r.yMax() - p.position.y) / (q.position.y - p.position.y);
                            break;
                    }
                    return Lerp(p, q, std::clamp(t, 0.0f, 1.0f));
                };
                int m = 0;
                for (int i = 0; i < n; ++i) {
                    const UIVertex& p = poly[i];
                    const UIVertex& q = poly[(i + 1) % n];
                    const bool pin = inside(p), qin = inside(q);
                    if (pin && m < 12)
                        next[m++] = p;
                    if (pin != qin && m < 12)
                        next[m++] = cut(p, q);
                }
                n = m;
                std::copy(next, next + n, poly);
            }
            if (n < 3) {
                return;
            }
            const uint32_t first = push(poly[0]);
            uint32_t previous = push(poly[1]);
            for (int i = 2; i < n; ++i) {
                uint32_t current = push(poly[i]);
                outIndices.insert(outIndices.end(), {first, previous, current});
                previous = current;
            }
            return;
        }
    }
    const uint32_t i0 = push(a), i1 = push(b), i2 = push(c);
    outIndices.insert(outIndices.end(), {i0, i1, i2});
}

void UISystem::Append(Item& item, const std::vector<UIVertex>& v, const std::vector<uint32_t>& idx) {
    const uint32_t base = static_cast<uint32_t>(item.vertexCount);
    vertices.insert(vertices.end(), v.begin(), v.end());
    item.vertexCount += v.size();
    const size_t at = indices.size();
    indices.resize(at + idx.size());
    for (size_t i = 0; i < idx.size(); ++i) {
        indices[at + i] = base + idx[i];
    }
    item.indexCount += idx.size();
}

void UISystem::EmitGraphic(Graphic& g, const Matrix4& m, float alpha, const ClipRect& clip) {
    const Color multiplier = g.tint() * Color(1, 1, 1, alpha);
    if (multiplier.a <= 0 || g.color().a <= 0) {
        return;  // invisible
    }
    g.BuildGeometry(building->pixelScale);
    const auto& gv = g.vertices();
    const auto& gi = g.indices();
    if (gi.empty()) {
        return;
    }
    Graphic::Placement& p = g.placement();
    if (!p.valid || p.geometryVersion != g.geometryVersion() || p.matrix != m || p.multiplier != multiplier ||
        p.clipped != clip.active || (clip.active && !(p.clip == clip.rect))) {
        p.valid = true;
        p.geometryVersion = g.geometryVersion();
        p.matrix = m;
        p.multiplier = multiplier;
        p.clipped = clip.active;
        p.clip = clip.rect;
        p.vertices.clear();
        p.indices.clear();
        const bool plain = multiplier == Color::White();
        scratch.clear();
        for (const UIVertex& v : gv) {
            UIVertex out = v;
            out.position = Vector3(m * Vector4(v.position, 1.0f));
            if (!plain) {
                out.color = Multiply(v.color, multiplier);
            }
            scratch.push_back(out);
        }
        if (!clip.active) {
            p.vertices.assign(scratch.begin(), scratch.end());
            p.indices.assign(gi.begin(), gi.end());
        } else {
            for (size_t i = 0; i + 2 < gi.size(); i += 3) {
                AddTriangle(p.vertices, p.indices, scratch[gi[i]], scratch[gi[i + 1]], scratch[gi[i + 2]], clip);
            }
        }
    }
    if (p.indices.empty()) {
        return;
    }
    if (recordsDrawn && building->mode != static_cast<int>(RenderMode::WorldSpace)) {
        RecordDrawn(g, multiplier);
    }
    Append(BatchFor(g.mainTexture(), BlendMode::Alpha), p.vertices, p.indices);
}

void UISystem::SetRecordsDrawnGraphics(bool on) {
    recordsDrawn = on;
    drawnList.clear();
}

void UISystem::RecordDrawn(Graphic& g, const Color& multiplier) {
    const Graphic::Placement& p = g.placement();
    auto bounds = [&](auto&& positionOf, size_t count) {
        Vector2 lo(std::numeric_limits<float>::max());
        Vector2 hi(std::numeric_limits<float>::lowest());
        for (size_t i = 0; i < count; ++i) {
            const Vector2 s(building->rootToWorld * Vector4(positionOf(i), 1.0f));
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
        return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
    };
    DrawnGraphic d;
    d.graphic = &g;
    d.multiplier = multiplier;
    d.screenBounds = bounds([&](size_t i) { return p.vertices[p.indices[i]].position; }, p.indices.size());
    const auto& own = g.vertices();
    d.uncutBounds =
        bounds([&](size_t i) { return Vector3(p.matrix * Vector4(own[i].position, 1.0f)); }, own.size());
    drawnList.push_back(d);
}

void UISystem::EmitRenderers(Transform& t, const Matrix4& m, float alpha) {
    for (const auto& c : t.gameObject().Components()) {
        Component* component = c.get();
        if (component->IsDestroying() || !component->enabled()) {
            continue;
        }
        if (auto* r = dynamic_cast<MeshRenderer*>(component)) {
            r->drawnInCanvasFrame = buildFrame;
            if (!r->mesh()) {
                continue;
            }
            const bool world = building->mode == static_cast<int>(RenderMode::WorldSpace);
            if (!world && (items.size() == building->firstItem || items.back().kind != ItemKind::Mesh)) {
                // A model is drawn over what came before it, but its own parts hide each other.
                Item clear;
                clear.kind = ItemKind::ClearDepth;
                items.push_back(clear);
            }
            Item item;
            item.kind = ItemKind::Mesh;
            item.renderer = r;
            item.model = m;
            items.push_back(item);
        } else if (auto* p = dynamic_cast<ParticleSystem*>(component)) {
            p->drawnInCanvasFrame = buildFrame;
            if (p->particleCount() == 0 || alpha <= 0) {
                continue;
            }
            const Matrix4 toCanvas =
                p->simulationSpace == ParticleSystem::SimulationSpace::Local ? m : glm::inverse(building->rootToWorld);
            scratch.clear();
            scratchIndices.clear();
            p->AppendQuads(toCanvas, {1, 0, 0}, {0, 1, 0}, scratch, scratchIndices);
            if (alpha < 1) {
                for (UIVertex& v : scratch) {
                    v.color = Multiply(v.color, Color(1, 1, 1, alpha));
                }
            }
            Append(BatchFor(&Atlas::Shared().texture(), p->blendMode()), scratch, scratchIndices);
        }
    }
}

void UISystem::TraverseDraw(Transform& t, const Matrix4& m, float alpha, ClipRect clip, bool isStart) {
    GameObject& object = t.gameObject();
    if (!object.activeSelf() || object.IsDestroying()) {
        return;
    }
    if (auto* rt = AsRect(&t)) {
        const RectTransform::Parts& parts = rt->parts();
        if (!isStart && parts.canvas && parts.canvas->enabled() && parts.canvas->overrideSorting) {
            return;  // it sorts on its own
        }
        if (parts.group && parts.group->enabled()) {
            alpha = parts.group->ignoreParentGroups ? parts.group->alpha : alpha * parts.group->alpha;
        }
        if (parts.mask && parts.mask->enabled()) {
            const Rect bounds = BoundsOf(m, rt->rect());
            clip.rect = clip.active ? Intersect(clip.rect, bounds) : bounds;
            clip.active = true;
        }
        if (parts.graphic && parts.graphic->enabled() && !parts.graphic->IsDestroying()) {
            EmitGraphic(*parts.graphic, m, alpha, clip);
        }
        if (parts.hasRenderers) {
            EmitRenderers(t, m, alpha);
        }
    } else if (object.Components().size() > 1) {
        EmitRenderers(t, m, alpha);
    }
    for (Transform* child : t.Children()) {
        TraverseDraw(*child, m * LocalMatrix(*child), alpha, clip, false);
    }
}

void UISystem::BuildCanvas(CanvasDraw& d, uint64_t frame) {
    building = &d;
    buildFrame = frame;
    d.firstItem = items.size();
    if (d.startAlpha > 0) {
        TraverseDraw(d.canvas->transform(), d.canvasToRoot, d.startAlpha, ClipRect{}, true);
    }
    d.itemCount = items.size() - d.firstItem;
    building = nullptr;
}

void UISystem::PrepareCanvases(RenderSystem& renderer) {
    Scene& scene = renderer.scene();
    FontLibrary::Shared().SetPixelsWanted(renderer.backend().DrawsPixels());
    UpdateCanvases(scene);
    CollectCanvases(scene);
    items.clear();
    vertices.clear();
    indices.clear();
    drawnList.clear();
    for (CanvasDraw& d : draws) {
        BuildCanvas(d, renderer.frameNumber());
    }
}

void UISystem::DrawBuilt(RenderSystem& renderer, const CanvasDraw& d) {
    const bool world = d.mode == static_cast<int>(RenderMode::WorldSpace);
    for (size_t i = d.firstItem; i < d.firstItem + d.itemCount; ++i) {
        const Item& item = items[i];
        switch (item.kind) {
            case ItemKind::Vertices:
                renderer.DrawVertices(vertices.data() + item.firstVertex, item.vertexCount,
                                      indices.data() + item.firstIndex, item.indexCount, item.texture, item.blend,
                                      world, d.rootToWorld, true);
                break;
            case ItemKind::ClearDepth:
                renderer.ClearDepth();
                break;
            case ItemKind::Mesh:
                renderer.DrawMeshRenderer(*item.renderer, d.rootToWorld * item.model);
                break;
        }
    }
}

void UISystem::DrawCanvasesOfCamera(RenderSystem& renderer, Camera& camera) {
    for (const CanvasDraw& d : draws) {
        if (d.mode == static_cast<int>(RenderMode::ScreenSpaceCamera) && d.camera == &camera) {
            DrawBuilt(renderer, d);
        } else if (d.mode == static_cast<int>(RenderMode::WorldSpace)) {
            const int layer = d.canvas->gameObject().layer();
            if (layer >= 0 && layer < 32 && ((camera.cullingMask >> layer) & 1u)) {
                DrawBuilt(renderer, d);
            }
        }
    }
}

void UISystem::DrawOverlayCanvases(RenderSystem& renderer) {
    renderer.SetView(renderer.ScreenView());
    bool drewAny = false;
    for (const CanvasDraw& d : draws) {
        if (d.mode == static_cast<int>(RenderMode::ScreenSpaceOverlay)) {
            DrawBuilt(renderer, d);
            drewAny = drewAny || d.itemCount > 0;
        }
    }
    if (!drewAny && !renderer.screenHasCamera()) {
        DrawNotice(renderer);
    }
}

void UISystem::DrawNotice(RenderSystem& renderer) {
    const int w = renderer.screenWidth(), h = renderer.screenHeight();
    FontLibrary& fonts = FontLibrary::Shared();
    if (w != noticeWidth || h != noticeHeight || fonts.generation() != noticeGeneration) {
        noticeWidth = w;
        noticeHeight = h;
        TextSettings settings;
        settings.fontSize = std::max(12, h / 40);
        settings.alignment = TextAnchor::MiddleCenter;
        settings.color = Color(0.6f, 0.6f, 0.6f, 1);
        noticeText.Populate("No camera is drawing", settings, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
        noticeGeneration = fonts.generation();
        noticeVertices.clear();
        noticeIndices.clear();
        VertexHelper helper(noticeVertices, noticeIndices);
        for (const TextGenerator::Quad& q : noticeText.quads()) {
            helper.AddRect(q.min, q.max, {q.uv.x, q.uv.y}, {q.uv.z, q.uv.w}, q.color.ToRgba8());
        }
    }
    renderer.DrawVertices(noticeVertices.data(), noticeVertices.size(), noticeIndices.data(), noticeIndices.size(),
                          &Atlas::Shared().texture(), BlendMode::Alpha, false, Matrix4(1.0f), true);
}

bool UISystem::CanvasPoint(const CanvasDraw& d, const Vector2& screen, Vector2& point) const {
    const Matrix4 toRoot = glm::inverse(d.rootToWorld);
    if (d.mode == static_cast<int>(RenderMode::ScreenSpaceOverlay)) {
        point = Vector2(toRoot * Vector4(screen, 0, 1));
        return true;
    }
    const Camera* camera = d.camera ? d.camera : Camera::main();
    if (!camera) {
        return false;
    }
    // Where the ray under the pointer meets the canvas's plane.
    const Ray ray = camera->ScreenPointToRay({screen, 0});
    const Vector3 o = Vector3(toRoot * Vector4(ray.origin, 1));
    const Vector3 dir = Vector3(toRoot * Vector4(ray.direction, 0));
    if (std::abs(dir.z) < 1e-9f) {
        return false;
    }
    const float s = -o.z / dir.z;
    if (s < 0) {
        return false;
    }
    point = Vector2(o + dir * s);
    return true;
}

void UISystem::TraverseHit(Transform& t, const Matrix4& m, bool blocks, bool isStart, const Vector2& point,
                           Graphic*& best) {
    GameObject& object = t.gameObject();
    if (!object.activeSelf() || object.IsDestroying()) {
        return;
    }
    auto* rt = AsRect(&t);
    if (rt) {
        const RectTransform::Parts& parts = rt->parts();
        if (!isStart && parts.canvas && parts.canvas->enabled() && parts.canvas->overrideSorting) {
            return;
        }
        if (parts.group && parts.group->enabled()) {
            blocks =
                parts.group->ignoreParentGroups ? parts.group->blocksRaycasts : blocks && parts.group->blocksRaycasts;
        }
        if (parts.mask && parts.mask->enabled()) {
            if (!InsideQuad(m, rt->rect(), point)) {
                return;  // nothing under a mask takes hits outside it
            }
        }
        Graphic* g = parts.graphic;
        if (g && blocks && g->raycastTarget && g->enabled() && !g->IsDestroying() && InsideQuad(m, rt->rect(), point)) {
            const Matrix4 inverse = glm::inverse(m);
            const Vector2 local(inverse * Vector4(point, 0, 1));
            if (g->IsRaycastLocationValid(local)) {
                best = g;
            }
        }
    }
    for (Transform* child : t.Children()) {
        TraverseHit(*child, m * LocalMatrix(*child), blocks, false, point, best);
    }
}

bool UISystem::Raycast(Scene& scene, const Vector2& screenPoint, Hit& hit) {
    CollectCanvases(scene);
    // Topmost first: the overlay canvases, which lie over the cameras' pictures, then the canvases of the cameras
    // from the one drawn last (the highest depth); within each, from the highest sorting order.
    const size_t n = std::min(draws.size(), static_cast<size_t>(256));
    size_t order[256];
    for (size_t i = 0; i < n; ++i) {
        order[i] = i;
    }
    auto above = [&](const CanvasDraw& a, const CanvasDraw& b) {
        const bool ao = a.mode == static_cast<int>(RenderMode::ScreenSpaceOverlay);
        const bool bo = b.mode == static_cast<int>(RenderMode::ScreenSpaceOverlay);
        if (ao != bo)
            return ao;
        if (!ao) {
            const float ad = a.camera ? a.camera->depth : 0, bd = b.camera ? b.camera->depth : 0;
            if (ad != bd)
                return ad > bd;
        }
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder > b.sortingOrder;
        return HierarchyBefore(b, a);
    };
    for (size_t i = 1; i < n; ++i) {
        size_t k = order[i], j = i;
        while (j > 0 && above(draws[k], draws[order[j - 1]])) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = k;
    }
    for (size_t i = 0; i < n; ++i) {
        const CanvasDraw& d = draws[order[i]];
        if (!d.startBlocks) {
            continue;
        }
        Vector2 point;
        if (!CanvasPoint(d, screenPoint, point)) {
            continue;
        }
        Graphic* best = nullptr;
        TraverseHit(d.canvas->transform(), d.canvasToRoot, true, true, point, best);
        if (best) {
            hit.graphic = best;
            hit.canvas = d.canvas;
            hit.screenPosition = screenPoint;
            hit.worldPosition = Vector3(d.rootToWorld * Vector4(point, 0, 1));
            return true;
        }
    }
    return false;
}

}  // namespace engine
