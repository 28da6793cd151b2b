#include "match/presentation/cross_flare.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"

bool CrossFlare::SupportsImageEffects() { return engine::RenderSystem::SupportsImageEffects(); }

bool CrossFlare::Supported(const std::string& shaderName) {
    const std::shared_ptr<const engine::Shader> shader = engine::Shader::Find(shaderName);
    return shader && engine::RenderSystem::SupportsShader(*shader);
}

engine::EffectMaterial* CrossFlare::MaterialOf(std::unique_ptr<engine::EffectMaterial>& material,
                                               const std::string& shaderName) {
    if (!material) {
        if (std::shared_ptr<const engine::Shader> shader = engine::Shader::Find(shaderName)) {
            material = std::make_unique<engine::EffectMaterial>(std::move(shader));
        }
    }
    return material.get();
}

engine::EffectMaterial* CrossFlare::BlendMat() { return MaterialOf(m_blendMat, m_blendShader); }
engine::EffectMaterial* CrossFlare::BlurMat() { return MaterialOf(m_blurMat, m_blurShader); }
engine::EffectMaterial* CrossFlare::CutoffMat() { return MaterialOf(m_cutoffMat, m_cutoffShader); }

void CrossFlare::Start() {
    if (!SupportsImageEffects() || !Supported(m_blurShader) || !Supported(m_cutoffShader) ||
        !Supported(m_blendShader)) {
        m_isOpen = false;
    }
    if (engine::Camera* main = GetComponent<engine::Camera>()) {
        CreateMaskCamera(*main);
    }
    // Where the glow cannot run, nothing needs the mask.
    if (engine::Camera* mask = m_maskCamera.Get(); mask && !SupportsImageEffects()) {
        mask->SetEnabled(false);
    }
    if (m_blurSize < MinBlurSize) {
        m_blurSize = MinBlurSize;
    }
}

void CrossFlare::CreateMaskCamera(engine::Camera& main) {
    auto& object = engine::GameObject::Create(MaskCameraName, &transform());
    auto& mask = object.AddComponent<engine::Camera>();
    mask.fieldOfView = main.fieldOfView;
    mask.orthographic = main.orthographic;
    mask.orthographicSize = main.orthographicSize;
    mask.nearClipPlane = main.nearClipPlane;
    mask.farClipPlane = main.farClipPlane;
    mask.rect = main.rect;
    mask.depth = main.depth - 1;  // drawn before the main camera, whose effect reads it
    mask.clearFlags = engine::CameraClearFlags::SolidColor;
    mask.backgroundColor = engine::Color::Black();
    mask.cullingMask = m_layerMask;
    m_renderTex = std::make_shared<engine::RenderTexture>(main.pixelWidth(), main.pixelHeight(), MaskDepthBits);
    m_renderTex->filterMode = engine::FilterMode::Point;
    mask.targetTexture = m_renderTex;
    m_maskCamera = &mask;
}

CrossFlare::FramePlan CrossFlare::Plan(int width, int height) const {
    FramePlan plan;
    const float blur = m_blurSize < MinBlurSize ? MinBlurSize : m_blurSize;
    plan.glowWidth = static_cast<int>(std::floor(width * GlowScale / blur));
    plan.glowHeight = static_cast<int>(std::floor(height * GlowScale / blur));
    plan.streakWidth = static_cast<int>(std::floor(width * StreakScale));
    plan.streakHeight = static_cast<int>(std::floor(height * StreakScale));
    const engine::Vector2 d = glm::length(BlurDir) > 0 ? glm::normalize(BlurDir) : engine::Vector2(0);
    const engine::Vector2 p{-d.y, d.x};
    for (int k = 0; k < 4; ++k) {
        const float i = static_cast<float>(2 * k + 1);
        plan.offsetsA[k] = {d.x * i, d.y * i, d.x * (i + 1), d.y * (i + 1)};
        plan.offsetsB[k] = {p.x * i, p.y * i, p.x * (i + 1), p.y * (i + 1)};
    }
    return plan;
}

engine::Rect CrossFlare::MaskArea() const {
    const engine::Camera* mask = m_maskCamera.Get();
    const engine::RenderSystem* renderer = engine::RenderSystem::Active();
    // A mask that was not drawn this frame may hold anything.
    if (!mask || !mask->enabled() || !renderer || renderer->DrawCallsOf(*mask) == 0) {
        return {0, 0, 1, 1};
    }
    return renderer->DrawnAreaOf(*mask);
}

engine::Rect CrossFlare::Widen(const engine::Rect& area, const engine::Vector4& farthestTap, int glowWidth,
                               int glowHeight) {
    // The farthest tap of a streak, and two glow texels more: one for the smoothed read of the glow, one for the
    // glow texel the cut-off pass lights round a bright spot of the mask.
    const float x = (std::max(std::abs(farthestTap.x), std::abs(farthestTap.z)) + 2) / static_cast<float>(glowWidth);
    const float y = (std::max(std::abs(farthestTap.y), std::abs(farthestTap.w)) + 2) / static_cast<float>(glowHeight);
    return engine::Rect::MinMax(area.xMin() - x, area.yMin() - y, area.xMax() + x, area.yMax() + y);
}

bool CrossFlare::PassesPictureThrough() const {
    if (!m_isOpen || !m_renderTex) {
        return true;
    }
    const engine::Camera* mask = m_maskCamera.Get();
    const engine::RenderSystem* renderer = engine::RenderSystem::Active();
    return mask && mask->enabled() && renderer && renderer->DrawCallsOf(*mask) == 0;
}

void CrossFlare::OnRenderImage(engine::ImageEffectPasses& passes, const engine::RenderTexture& source,
                               const engine::RenderTexture* destination) {
    engine::EffectMaterial* cutoff = CutoffMat();
    engine::EffectMaterial* blur = BlurMat();
    engine::EffectMaterial* blend = BlendMat();
    if (!m_isOpen || !m_renderTex || !cutoff || !blur || !blend) {
        passes.Blit(source, destination, nullptr);
        return;
    }
    const FramePlan plan = Plan(source.width(), source.height());
    engine::RenderTexture& glow = passes.GetTemporary(plan.glowWidth, plan.glowHeight);
    engine::RenderTexture& streakA = passes.GetTemporary(plan.streakWidth, plan.streakHeight);
    engine::RenderTexture& streakB = passes.GetTemporary(plan.streakWidth, plan.streakHeight);

    cutoff->SetFloat("_LumCutoff", m_lumCutoff);
    cutoff->SetFloat("_Lum", m_lum);
    passes.Blit(*m_renderTex, &glow, cutoff);

    const auto setOffsets = [blur](const std::array<engine::Vector4, 4>& offsets) {
        for (int k = 0; k < 4; ++k) {
            blur->SetVector("_Off" + std::to_string(k + 1), offsets[static_cast<size_t>(k)]);
        }
    };
    blur->SetVector("_Weight1", {Weight1[0], Weight1[1], Weight1[2], Weight1[3]});
    blur->SetVector("_Weight2", {Weight2[0], Weight2[1], Weight2[2], Weight2[3]});
    // The streaks are black, and the picture stays as it is, away from what the mask camera drew: the passes run
    // only where the streaks can reach.
    const engine::Rect drawn = MaskArea();
    const engine::Rect reachA = Widen(drawn, plan.offsetsA[3], plan.glowWidth, plan.glowHeight);
    const engine::Rect reachB = Widen(drawn, plan.offsetsB[3], plan.glowWidth, plan.glowHeight);
    setOffsets(plan.offsetsA);
    passes.BlitWithin(glow, &streakA, blur, reachA);
    setOffsets(plan.offsetsB);
    passes.BlitWithin(glow, &streakB, blur, reachB);

    blend->SetTexture("_BlurTexH", &streakA);
    blend->SetTexture("_BlurTexV", &streakB);
    // A streak texel more round both, for the smoothed reads of the streaks.
    const engine::Rect both = engine::Rect::MinMax(
        std::min(reachA.xMin(), reachB.xMin()) - 1.0f / static_cast<float>(plan.streakWidth),
        std::min(reachA.yMin(), reachB.yMin()) - 1.0f / static_cast<float>(plan.streakHeight),
        std::max(reachA.xMax(), reachB.xMax()) + 1.0f / static_cast<float>(plan.streakWidth),
        std::max(reachA.yMax(), reachB.yMax()) + 1.0f / static_cast<float>(plan.streakHeight));
    passes.BlitOver(source, destination, blend, both);

    passes.ReleaseTemporary(glow);
    passes.ReleaseTemporary(streakA);
    passes.ReleaseTemporary(streakB);
    // The mask follows the picture's size from the next frame on.
    if (m_renderTex->width() != source.width() || m_renderTex->height() != source.height()) {
        m_renderTex->Resize(source.width(), source.height());
    }
}
