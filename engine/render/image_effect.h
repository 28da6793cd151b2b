#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;

// A full-screen fragment shader of an image effect, GLSL 3.30 core. Its source reads the varying `uv` (0..1 over
// the destination), writes `fragColor`, and may declare `uniform sampler2D _MainTex` (the pass's input),
// `uniform vec4 _MainTex_TexelSize` (1 / width, 1 / height, width, height of it) and uniforms named after the
// material's values.
class Shader {
  public:
    Shader(std::string name, std::string fragmentSource)
        : shaderName(std::move(name)), source(std::move(fragmentSource)) {}

    const std::string& name() const { return shaderName; }
    const std::string& fragmentSource() const { return source; }

    // The shader resources/Shaders/<name>.frag, or none when there is no such file.
    static std::shared_ptr<const Shader> Find(const std::string& name);

  private:
    std::string shaderName;
    std::string source;
};

// A shader with the values one pass hands it: floats, four-vectors and textures, by uniform name.
class EffectMaterial {
  public:
    explicit EffectMaterial(std::shared_ptr<const Shader> shader) : theShader(std::move(shader)) {}

    const Shader& shader() const { return *theShader; }
    void SetFloat(const std::string& name, float value);
    void SetVector(const std::string& name, const Vector4& value);
    void SetTexture(const std::string& name, const Texture* texture);
    float GetFloat(const std::string& name) const;
    Vector4 GetVector(const std::string& name) const;
    const Texture* GetTexture(const std::string& name) const;

    const std::vector<std::pair<std::string, float>>& floats() const { return floatValues; }
    const std::vector<std::pair<std::string, Vector4>>& vectors() const { return vectorValues; }
    const std::vector<std::pair<std::string, const Texture*>>& textures() const { return textureValues; }

  private:
    std::shared_ptr<const Shader> theShader;
    std::vector<std::pair<std::string, float>> floatValues;
    std::vector<std::pair<std::string, Vector4>> vectorValues;
    std::vector<std::pair<std::string, const Texture*>> textureValues;
};

// What an image effect may do with a camera's picture while it runs.
class ImageEffectPasses {
  public:
    virtual ~ImageEffectPasses() = default;
    // A texture for this frame's passes; give it back before the effect returns.
    virtual RenderTexture& GetTemporary(int width, int height) = 0;
    virtual void ReleaseTemporary(RenderTexture& texture) = 0;
    // Draws source over the whole destination (none: the camera's screen) through material's shader, with source
    // as "_MainTex"; without a material, copies it.
    virtual void Blit(const Texture& source, const RenderTexture* destination, const EffectMaterial* material) = 0;
    // Blit for a pass that gives black wherever it lies outside area (0..1 across the destination, from the lower
    // left): it runs only inside area, and the rest of the destination is made black.
    virtual void BlitWithin(const Texture& source, const RenderTexture* destination, const EffectMaterial* material,
                            const Rect& area) {
        (void)area;
        Blit(source, destination, material);
    }
    // Blit for a pass that hands source on as it is outside area: the destination gets a copy of source, and the
    // pass runs only inside area.
    virtual void BlitOver(const Texture& source, const RenderTexture* destination, const EffectMaterial* material,
                          const Rect& area) {
        (void)area;
        Blit(source, destination, material);
    }
};

// A post-processing step on the camera of its object: the camera draws into a texture, and the effect turns that
// picture into the camera's real output. Effects run where the renderer supports them; elsewhere the camera
// draws as if they were not there.
class ImageEffect : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
    ~ImageEffect() override;

    // Must write destination (none: the screen) from source.
    virtual void OnRenderImage(ImageEffectPasses& passes, const RenderTexture& source,
                               const RenderTexture* destination) = 0;
    // Whether this frame the effect would hand the picture on as it is; asked before the camera draws. When every
    // effect of a camera would, the camera draws straight into its target and no pass runs.
    virtual bool PassesPictureThrough() const { return false; }

  private:
    Ref<Camera> attached;
};

}  // namespace engine
