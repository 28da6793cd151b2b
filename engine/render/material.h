#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace engine {

// How a material shades its surface.
enum class ShaderKind {
    Lit,               // the directional light and the ambient colour
    Unlit,             // its colour as it is
    LitTransparent,    // lit, blended by alpha, drawn after the opaque surfaces
    UnlitTransparent,  // unlit, blended by alpha
    Additive,          // unlit, added onto what is behind (glows, sparks)
};

// The look of a surface: a shader, a main colour and named values. Colours are not clamped, so values above 1
// brighten the surface. Renderers share materials; a renderer's own copy is made by MeshRenderer::GetMaterial.
class Material {
  public:
    explicit Material(ShaderKind kind = ShaderKind::Lit, Color mainColor = Color::White());
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    std::string name;
    ShaderKind shader;
    std::shared_ptr<Texture> mainTexture;
    Color emission = Color::Clear();  // added after lighting
    // When the surface draws: opaque surfaces of the default queue (2000) first, then those of later queues in
    // rising order (a large ground under the others, shaded only where nothing nearer covers it), then the sky,
    // then the transparent ones (3000) from back to front.
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;
    int renderQueue() const;
    // Sets the queue of an opaque surface (a transparent one keeps drawing with the transparent ones).
    void SetRenderQueue(int queue) { chosenQueue = queue; }

    // The main colour, the named colour "_Color".
    const Color& color() const { return mainColor; }
    void SetColor(const Color& value) { mainColor = value; }
    // Named colours ("_Color" is the main colour; others, such as "_SunColor" or "_EmissionColor", are kept).
    void SetColor(const std::string& property, const Color& value);
    Color GetColor(const std::string& property) const;
    bool HasColor(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property, float fallback = 0) const;
    bool IsTransparent() const {
        return shader == ShaderKind::LitTransparent || shader == ShaderKind::UnlitTransparent ||
               shader == ShaderKind::Additive;
    }

    static std::shared_ptr<Material> Create(ShaderKind kind, Color mainColor = Color::White()) {
        return std::make_shared<Material>(kind, mainColor);
    }

  private:
    int chosenQueue = 0;  // 0: the shader's own
    Color mainColor;
    std::vector<std::pair<std::string, Color>> colors;
    std::vector<std::pair<std::string, float>> floats;
};

}  // namespace engine
