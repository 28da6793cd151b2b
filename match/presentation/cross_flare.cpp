#include "match/presentation/cross_flare.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/transform.h"

void CrossFlare::Start() {
    if (!SupportsImageEffects() || m_blurShader.empty() || m_cutoffShader.empty() || m_blendShader.empty()) {
        m_isOpen = false;
    }
    if (engine::Camera* main = GetComponent<engine::Camera>()) {
        CreateMaskCamera(*main);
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
