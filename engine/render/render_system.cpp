#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/component_registry.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skybox.h"
#include "engine/render/sprites.h"
#include "engine/render/trail_renderer.h"

namespace engine {
namespace {
CanvasDrawer* installedDrawer = nullptr;

const Material& FallbackMaterial() {
    static Material material(ShaderKind::Lit, Color::White());
    return material;
}

bool LayerVisible(const Camera& camera, const Component& c) {
    int layer = c.gameObject().layer();
    return layer >= 0 && layer < 32 && ((camera.cullingMask >> layer) & 1u) != 0;
}

// The six planes of a view's frustum (inside where a·p + d >= 0), from its view-projection matrix.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        const Matrix4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (Vector4& p : planes) {
            float length = glm::length(Vector3(p));
            if (length > 0)
                p /= length;
        }
    }
    bool Sees(const Vector3& centre, float radius) const {
        for (const Vector4& p : planes) {
            if (glm::dot(Vector3(p), centre) + p.w < -radius) {
                return false;
            }
        }
        return true;
    }
};

// Whether a mesh placed by model may show in the frustum (a mesh without bounds always may).
bool MaySee(const Frustum& frustum, const Mesh& mesh, const Matrix4& model) {
    const Bounds& b = mesh.bounds();
    if (b.extents == Vector3(0)) {
        return true;
    }
    const Vector3 centre(model * Vector4(b.center, 1.0f));
    const float scale =
        std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    return frustum.Sees(centre, glm::length(b.extents) * scale);
}

// The depth along the camera's forward axis, for back-to-front order.
float ViewDepth(const Camera& camera, const Vector3& at) {
    return glm::dot(at - camera.transform().position(), camera.transform().forward());
}
}  // namespace

void CanvasDrawer::Install(CanvasDrawer* drawer) {
    installedDrawer = drawer;
}
CanvasDrawer* CanvasDrawer::Installed() {
    return installedDrawer;
}

RenderSystem::RenderSystem(Scene& scene, RenderBackend& backend) : theScene(&scene), theBackend(&backend) {
    cameras.reserve(16);
    drawsByCamera.reserve(16);
    transparent.reserve(256);
    later.reserve(16);
    effectVertices.reserve(4096);
    effectIndices.reserve(6144);
    MakeActive(this);
}

RenderSystem::~RenderSystem() {
    if (Active() == this) {
        MakeActive(nullptr);
    }
}

bool RenderSystem::InScene(const Component& c) const {
    return &c.gameObject().scene() == theScene;
}

ViewParams RenderSystem::ViewOf(const Camera& camera) {
    ViewParams v;
    v.view = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    v.cameraPosition = camera.transform().position();
    v.viewport = camera.pixelRect();
    return v;
}

ViewParams RenderSystem::ScreenView() const {
    ViewParams v;
    // Screen pixels with the origin at the lower left; smaller z is nearer, as in the scene.
    v.view = glm::scale(Matrix4(1.0f), Vector3(1, 1, -1));
    v.projection = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -100000.0f, 100000.0f);
    v.cameraPosition = Vector3(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, -100000.0f);
    v.viewport = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    return v;
}

void RenderSystem::DrawVertices(const UIVertex* vertices, size_t vertexCount, const uint32_t* indices,
                                size_t indexCount, const Texture* texture, BlendMode blend, bool depthTest,
                                const Matrix4& model, bool isCanvas) {
    if (indexCount == 0) {
        return;
    }
    theBackend->DrawVertices(vertices, vertexCount, indices, indexCount, texture, blend, depthTest, model);
    ++current.drawCalls;
    if (isCanvas) {
        ++current.canvasDrawCalls;
    } else {
        ++current.effectDrawCalls;
    }
    current.triangles += static_cast<int>(indexCount / 3);
}

void RenderSystem::DrawMeshRenderer(MeshRenderer& renderer, const Matrix4& model) {
    Mesh* mesh = renderer.mesh();
    if (!mesh || mesh->vertices.empty()) {
        return;
    }
    const int materials = renderer.materialCount();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const Material* m =
            materials > 0 ? renderer.sharedMaterials[static_cast<size_t>(std::min(s, materials - 1))].get() : nullptr;
        theBackend->DrawMesh(*mesh, s, m ? *m : FallbackMaterial(), model, light);
        ++current.drawCalls;
        ++current.meshDrawCalls;
        current.triangles += static_cast<int>(mesh->GetTriangles(s).size() / 3);
    }
}

void RenderSystem::RenderFrame() {
    ++frame;
    current = RenderStats{};
    const PlatformValues& platform = Platform::Values();
    width = std::max(platform.screenWidth, 1);
    height = std::max(platform.screenHeight, 1);

    light = LightParams{};
    light.ambient = RenderSettings::ambientLight;
    if (Light* sun = Light::Sun(); sun && InScene(*sun)) {
        light.towardsLight = -sun->transform().forward();
        light.lightColor = sun->color * sun->intensity;
    }

    theBackend->BeginFrame(width, height);
    CanvasDrawer* drawer = CanvasDrawer::Installed();
    if (drawer) {
        drawer->PrepareCanvases(*this);
    }
    // After the canvases have laid out their quads (which may ask for a sprite, the plain white one among them)
    // and before anything is drawn, so the atlas goes up with the pictures in it.
    if (theBackend->DrawsPixels()) {
        Sprites::PaintPending();
    }

    // Cameras that fill textures first (their pictures are shown by the others), then by depth.
    cameras.clear();
    drawsByCamera.clear();
    for (Camera* c : ComponentRegistry<Camera>::Items()) {
        if (InScene(*c)) {
            cameras.push_back(c);
        }
    }
    for (size_t i = 1; i < cameras.size(); ++i) {
        Camera* c = cameras[i];
        auto before = [](const Camera* a, const Camera* b) {
            bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
            return at != bt ? at : a->depth < b->depth;
        };
        size_t j = i;
        while (j > 0 && before(c, cameras[j - 1])) {
            cameras[j] = cameras[j - 1];
            --j;
        }
        cameras[j] = c;
    }

    // Black where no camera clears the whole screen (none at all, or only parts of it).
    bool screenCovered = false;
    bool screenDrawn = false;
    for (const Camera* c : cameras) {
        screenDrawn = screenDrawn || !c->targetTexture;
        screenCovered = screenCovered ||
                        (!c->targetTexture && c->rect == Rect(0, 0, 1, 1) &&
                         (c->clearFlags == CameraClearFlags::SolidColor || c->clearFlags == CameraClearFlags::Skybox));
    }
    if (!screenCovered) {
        theBackend->SetTarget(nullptr);
        theBackend->SetView(ScreenView());
        theBackend->Clear(true, Color::Black(), true);
    }
    for (Camera* c : cameras) {
        RenderCamera(*c);
    }
    screenCamera = screenDrawn;
    theBackend->SetTarget(nullptr);
    if (drawer) {
        theBackend->SetView(ScreenView());
        drawer->DrawOverlayCanvases(*this);
    }
    theBackend->EndFrame();
    lastStats = current;
}

void RenderSystem::DrawSkybox(const Camera& camera) {
    const Skybox* sky = camera.skybox.get();
    // A backend that draws no pixels is given nothing to draw.
    if (!sky || !theBackend->DrawsPixels()) {
        return;
    }
    // Well inside the far plane, corners included, so no face is clipped.
    const float half = camera.farClipPlane * 0.5f;
    const Matrix4 model = glm::scale(glm::translate(Matrix4(1.0f), camera.transform().position()), Vector3(half));
    const Mesh& cube = Skybox::CubeMesh();
    for (int f = 0; f < Skybox::kFaceCount; ++f) {
        if (const Material* face = sky->faces[static_cast<size_t>(f)].get()) {
            theBackend->DrawBackdrop(cube, f, *face, model, light);
            MarkDrawn(Rect(0, 0, 1, 1));
            ++current.drawCalls;
            ++current.meshDrawCalls;
            current.triangles += static_cast<int>(cube.GetTriangles(f).size() / 3);
        }
    }
}

int RenderSystem::DrawCallsOf(const Camera& camera) const {
    for (const CameraDraws& drawn : drawsByCamera) {
        if (drawn.camera == &camera) {
            return drawn.calls;
        }
    }
    return 0;
}

Rect RenderSystem::DrawnAreaOf(const Camera& camera) const {
    for (const CameraDraws& drawn : drawsByCamera) {
        if (drawn.camera == &camera) {
            return drawn.area;
        }
    }
    return Rect();
}

void RenderSystem::MarkDrawn(const Rect& area) {
    if (!drawnAnything) {
        drawnArea = area;
        drawnAnything = true;
        return;
    }
    drawnArea = Rect::MinMax(std::min(drawnArea.xMin(), area.xMin()), std::min(drawnArea.yMin(), area.yMin()),
                             std::max(drawnArea.xMax(), area.xMax()), std::max(drawnArea.yMax(), area.yMax()));
}

void RenderSystem::MarkDrawn(const Mesh& mesh, const Matrix4& model) {
    const Rect whole(0, 0, 1, 1);
    if (drawnAnything && drawnArea == whole) {
        return;
    }
    const Bounds& b = mesh.bounds();
    if (b.extents == Vector3(0)) {
        MarkDrawn(whole);
        return;
    }
    // The corners of the bounds on the screen; a corner at or behind the camera's plane may land anywhere.
    const Matrix4 toClip = drawnViewProjection * model;
    Vector2 low(1), high(0);
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const Vector4 clip = toClip * Vector4(b.center + sign * b.extents, 1.0f);
        if (clip.w <= 1e-4f) {
            MarkDrawn(whole);
            return;
        }
        const Vector2 at = (Vector2(clip.x, clip.y) / clip.w) * 0.5f + Vector2(0.5f);
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    low = glm::clamp(low, Vector2(0), Vector2(1));
    high = glm::clamp(high, Vector2(0), Vector2(1));
    MarkDrawn(Rect::MinMax(low.x, low.y, std::max(low.x, high.x), std::max(low.y, high.y)));
}

void RenderSystem::RenderCamera(Camera& camera) {
    ++current.cameras;
    const int callsBefore = current.drawCalls;
    RenderTexture* effectPicture = BeginImageEffects(camera);
    theBackend->SetTarget(effectPicture ? effectPicture : camera.targetTexture.get());
    const ViewParams view = ViewOf(camera);
    theBackend->SetView(view);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            // The sky itself comes after the opaque surfaces, behind them.
            theBackend->Clear(true, camera.backgroundColor, true);
            break;
        case CameraClearFlags::SolidColor:
            theBackend->Clear(true, camera.backgroundColor, true);
            break;
        case CameraClearFlags::Depth:
            theBackend->Clear(false, Color::Clear(), true);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    transparent.clear();
    later.clear();
    drawnAnything = false;
    drawnArea = Rect();
    drawnViewProjection = view.projection * view.view;
    const Frustum frustum(drawnViewProjection);
    for (MeshRenderer* r : ComponentRegistry<MeshRenderer>::Items()) {
        if (r->drawnInCanvasFrame == frame || !InScene(*r) || !LayerVisible(camera, *r)) {
            continue;
        }
        Mesh* mesh = r->mesh();
        if (!mesh || mesh->vertices.empty()) {
            continue;
        }
        const Matrix4 model = r->transform().localToWorldMatrix();
        if (!MaySee(frustum, *mesh, model)) {
            ++current.culled;
            continue;
        }
        const int materials = r->materialCount();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const Material* m =
                materials > 0 ? r->sharedMaterials[static_cast<size_t>(std::min(s, materials - 1))].get() : nullptr;
            if (m && m->IsTransparent()) {
                transparent.push_back({ViewDepth(camera, Vector3(model[3])), 0, r, s});
                continue;
            }
            if (m && m->renderQueue() > Material::kOpaqueQueue) {
                later.push_back({m->renderQueue(), r, s, model});
                continue;
            }
            theBackend->DrawMesh(*mesh, s, m ? *m : FallbackMaterial(), model, light);
            MarkDrawn(*mesh, model);
            ++current.drawCalls;
            ++current.meshDrawCalls;
            current.triangles += static_cast<int>(mesh->GetTriangles(s).size() / 3);
        }
    }
    std::stable_sort(later.begin(), later.end(),
                     [](const LaterItem& a, const LaterItem& b) { return a.queue < b.queue; });
    for (const LaterItem& item : later) {
        Mesh& mesh = *item.renderer->mesh();
        const int materials = item.renderer->materialCount();
        const Material& m = *item.renderer->sharedMaterials[static_cast<size_t>(std::min(item.submesh, materials - 1))];
        theBackend->DrawMesh(mesh, item.submesh, m, item.model, light);
        MarkDrawn(mesh, item.model);
        ++current.drawCalls;
        ++current.meshDrawCalls;
        current.triangles += static_cast<int>(mesh.GetTriangles(item.submesh).size() / 3);
    }
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        DrawSkybox(camera);
    }
    for (ParticleSystem* p : ComponentRegistry<ParticleSystem>::Items()) {
        if (p->particleCount() > 0 && p->drawnInCanvasFrame != frame && InScene(*p) && LayerVisible(camera, *p)) {
            transparent.push_back({ViewDepth(camera, p->transform().position()), 1, p, 0});
        }
    }
    for (TrailRenderer* t : ComponentRegistry<TrailRenderer>::Items()) {
        if (t->positionCount() > 0 && t->drawnInCanvasFrame != frame && InScene(*t) && LayerVisible(camera, *t)) {
            transparent.push_back({ViewDepth(camera, t->transform().position()), 2, t, 0});
        }
    }
    std::sort(transparent.begin(), transparent.end(),
              [](const TransparentItem& a, const TransparentItem& b) { return a.distance > b.distance; });
    const Vector3 right = camera.transform().right();
    const Vector3 up = camera.transform().up();
    const Texture* atlas = &Atlas::Shared().texture();
    for (const TransparentItem& item : transparent) {
        if (item.kind == 0) {
            auto* r = static_cast<MeshRenderer*>(item.item);
            Mesh* mesh = r->mesh();
            const int materials = r->materialCount();
            const Material* m = r->sharedMaterials[static_cast<size_t>(std::min(item.submesh, materials - 1))].get();
            const Matrix4 model = r->transform().localToWorldMatrix();
            theBackend->DrawMesh(*mesh, item.submesh, *m, model, light);
            MarkDrawn(*mesh, model);
            ++current.drawCalls;
            ++current.meshDrawCalls;
            current.triangles += static_cast<int>(mesh->GetTriangles(item.submesh).size() / 3);
        } else if (item.kind == 1) {
            auto* p = static_cast<ParticleSystem*>(item.item);
            effectVertices.clear();
            effectIndices.clear();
            p->AppendQuads(p->SimulationToWorld(), right, up, effectVertices, effectIndices);
            DrawVertices(effectVertices.data(), effectVertices.size(), effectIndices.data(), effectIndices.size(),
                         atlas, p->blendMode(), true, Matrix4(1.0f), false);
            MarkDrawn(Rect(0, 0, 1, 1));
        } else {
            auto* t = static_cast<TrailRenderer*>(item.item);
            effectVertices.clear();
            effectIndices.clear();
            t->AppendStrip(view.cameraPosition, effectVertices, effectIndices);
            DrawVertices(effectVertices.data(), effectVertices.size(), effectIndices.data(), effectIndices.size(),
                         atlas, t->blendMode(), true, Matrix4(1.0f), false);
            MarkDrawn(Rect(0, 0, 1, 1));
        }
    }
    const int callsBeforeCanvases = current.drawCalls;
    if (CanvasDrawer* drawer = CanvasDrawer::Installed()) {
        drawer->DrawCanvasesOfCamera(*this, camera);
    }
    if (current.drawCalls > callsBeforeCanvases) {
        MarkDrawn(Rect(0, 0, 1, 1));
    }
    drawsByCamera.push_back({&camera, current.drawCalls - callsBefore, drawnAnything ? drawnArea : Rect()});
    if (effectPicture) {
        EndImageEffects(camera, *effectPicture);
    }
}

}  // namespace engine
