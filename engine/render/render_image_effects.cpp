// The renderer's side of cameras' image effects: the picture a camera draws into, the effects' passes and their
// temporary textures.
#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/image_effect.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

RenderSystem*& ActiveSlot() {
    static RenderSystem* active = nullptr;
    return active;
}

}  // namespace

void RenderSystem::MakeActive(RenderSystem* renderer) { ActiveSlot() = renderer; }

RenderSystem* RenderSystem::Active() { return ActiveSlot(); }

bool RenderSystem::SupportsImageEffects() {
    RenderSystem* active = Active();
    return active && active->theBackend->SupportsImageEffects();
}

bool RenderSystem::SupportsShader(const Shader& shader) {
    RenderSystem* active = Active();
    return active && active->theBackend->SupportsImageEffects() && active->theBackend->SupportsShader(shader);
}

// Hands one camera's effects the renderer's passes, counting each pass as a draw call.
class CameraImageEffectPasses final : public ImageEffectPasses {
  public:
    explicit CameraImageEffectPasses(RenderSystem& renderer) : renderer(renderer) {}

    RenderTexture& GetTemporary(int width, int height) override {
        width = std::max(width, 1);
        height = std::max(height, 1);
        for (RenderSystem::Temporary& t : renderer.temporaries) {
            if (!t.inUse && t.texture->width() == width && t.texture->height() == height) {
                t.inUse = true;
                return *t.texture;
            }
        }
        renderer.temporaries.push_back({std::make_unique<RenderTexture>(width, height, 0), true});
        return *renderer.temporaries.back().texture;
    }

    void ReleaseTemporary(RenderTexture& texture) override {
        for (RenderSystem::Temporary& t : renderer.temporaries) {
            if (t.texture.get() == &texture) {
                t.inUse = false;
            }
        }
    }

    void Blit(const Texture& source, const RenderTexture* destination, const EffectMaterial* material) override {
        renderer.theBackend->DrawFullscreenPass(source, destination, material);
        Count();
    }

    void BlitWithin(const Texture& source, const RenderTexture* destination, const EffectMaterial* material,
                    const Rect& area) override {
        renderer.theBackend->DrawPassWithin(source, destination, material, area, RenderBackend::OutsidePass::Black);
        Count();
    }

    void BlitOver(const Texture& source, const RenderTexture* destination, const EffectMaterial* material,
                  const Rect& area) override {
        renderer.theBackend->DrawPassWithin(source, destination, material, area, RenderBackend::OutsidePass::Source);
        Count();
    }

  private:
    void Count() {
        ++renderer.current.drawCalls;
        ++renderer.current.imageEffectPasses;
        ++renderer.current.triangles;
    }

    RenderSystem& renderer;
};

RenderTexture* RenderSystem::BeginImageEffects(Camera& camera) {
    // Effects take the whole picture of a camera that fills its target.
    if (!camera.HasImageEffects() || !theBackend->SupportsImageEffects() || camera.rect != Rect(0, 0, 1, 1)) {
        return nullptr;
    }
    const auto& effects = camera.imageEffects();
    if (std::all_of(effects.begin(), effects.end(), [](const Ref<ImageEffect>& e) {
            const ImageEffect* effect = e.Get();
            return !effect || !effect->enabled() || effect->PassesPictureThrough();
        })) {
        return nullptr;
    }
    CameraImageEffectPasses passes(*this);
    RenderTexture& picture = passes.GetTemporary(camera.pixelWidth(), camera.pixelHeight());
    return &picture;
}

void RenderSystem::EndImageEffects(Camera& camera, RenderTexture& picture) {
    CameraImageEffectPasses passes(*this);
    // Each effect but the last writes a texture that the next one reads.
    std::vector<ImageEffect*> effects;
    for (const Ref<ImageEffect>& e : camera.imageEffects()) {
        if (ImageEffect* effect = e.Get(); effect && effect->enabled()) {
            effects.push_back(effect);
        }
    }
    RenderTexture* source = &picture;
    for (size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        RenderTexture* destination =
            last ? camera.targetTexture.get() : &passes.GetTemporary(picture.width(), picture.height());
        effects[i]->OnRenderImage(passes, *source, destination);
        if (source != &picture) {
            passes.ReleaseTemporary(*source);
        }
        source = destination;
    }
    if (effects.empty()) {
        passes.Blit(picture, camera.targetTexture.get(), nullptr);
    }
    passes.ReleaseTemporary(picture);
    // Whatever comes next draws where this camera's picture went.
    theBackend->SetTarget(camera.targetTexture.get());
    theBackend->SetView(ViewOf(camera));
}

}  // namespace engine
