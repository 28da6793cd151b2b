#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light in the scene. The renderer lights with the first enabled directional light (shining along its
// transform's forward) and the ambient colour.
class Light : public Component {
  public:
    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::None;

    // The light the renderer uses, or none.
    static Light* Sun();
};

// Scene-wide lighting values.
struct RenderSettings {
    static inline Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
};

}  // namespace engine
