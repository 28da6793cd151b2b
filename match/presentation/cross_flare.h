#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/image_effect.h"
#include "engine/render/texture.h"

// A camera image effect on the main camera: bright objects on chosen layers glow in a cross of two streaks.
// A mask camera draws those layers into a texture; per frame a cut-off pass keeps their bright parts in a small
// glow texture, an eight-tap blur smears it along a direction and along its perpendicular, and a blend adds both
// streaks over the image.
class CrossFlare : public engine::ImageEffect {
  public:
    static constexpr float MinBlurSize = 0.0625f;
    static constexpr float GlowScale = 0.0625f;  // glow texture size: image size x this / m_blurSize
    static constexpr float StreakScale = 0.5f;   // streak texture size: image size x this
    static constexpr int MaskDepthBits = 24;
    static constexpr const char* MaskCameraName = "BlurMaskCamera";
    static constexpr std::array<float, 4> Weight1{0.4f, 0.35f, 0.3f, 0.25f};
    static constexpr std::array<float, 4> Weight2{0.2f, 0.15f, 0.1f, 0.05f};

    bool m_isOpen = true;
    // The three passes' shaders, authored; an empty name is a shader this device cannot run.
    std::string m_blurShader = "CrossFlare/Blur";
    std::string m_cutoffShader = "CrossFlare/Cutoff";
    std::string m_blendShader = "CrossFlare/Blend";
    uint32_t m_layerMask = 0;
    float m_blurSize = 1;
    engine::Vector2 BlurDir{1, 0.5f};
    float m_lum = 1;
    float m_lumCutoff = 0.85f;
    engine::Ref<engine::Camera> m_maskCamera;
    std::shared_ptr<engine::RenderTexture> m_renderTex;

    // What one frame's passes use for an image of width x height.
    struct FramePlan {
        int glowWidth = 0, glowHeight = 0;      // G
        int streakWidth = 0, streakHeight = 0;  // A and B
        // "_Off1".."_Off4" of the first streak (A) and of the perpendicular one (B).
        std::array<engine::Vector4, 4> offsetsA{};
        std::array<engine::Vector4, 4> offsetsB{};
    };
    FramePlan Plan(int width, int height) const;

    // Whether the renderer can run image effects on a camera's picture.
    static bool SupportsImageEffects();

    // The passes' materials, made from their shaders on first use; none while a shader is missing.
    engine::EffectMaterial* BlendMat();
    engine::EffectMaterial* BlurMat();
    engine::EffectMaterial* CutoffMat();

    void Start() override;
    void OnRenderImage(engine::ImageEffectPasses& passes, const engine::RenderTexture& source,
                       const engine::RenderTexture* destination) override;
    // Off, or with a mask its camera drew nothing into this frame (all black: no glow to add), the picture stays
    // as it is and none of the passes need run.
    bool PassesPictureThrough() const override;

  private:
    void CreateMaskCamera(engine::Camera& main);
    // Where the mask camera drew this frame (0..1 across the picture), or all of it when that is not known.
    engine::Rect MaskArea() const;
    // An area grown by the reach of a streak whose farthest taps are farthestTap (in glow texels).
    static engine::Rect Widen(const engine::Rect& area, const engine::Vector4& farthestTap, int glowWidth,
                              int glowHeight);
    static engine::EffectMaterial* MaterialOf(std::unique_ptr<engine::EffectMaterial>& material,
                                              const std::string& shaderName);
    static bool Supported(const std::string& shaderName);

    std::unique_ptr<engine::EffectMaterial> m_blendMat, m_blurMat, m_cutoffMat;
};
