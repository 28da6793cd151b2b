#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// What draws a surface: its material slots and how it takes part in shadows.
class Renderer : public Component {
  public:
    // The shared materials, one per sub-mesh.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;

    // The material of a slot as this renderer's own copy: the first call copies the shared material, so changing
    // it changes no other renderer. None for a slot that does not exist.
    Material* GetMaterial(int index = 0);
    Material* material() { return GetMaterial(0); }
    // Every slot as this renderer's own copy.
    std::vector<Material*> materials();
    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    int materialCount() const { return static_cast<int>(sharedMaterials.size()); }

    // Set by the user interface each frame it draws this renderer inside a canvas; the cameras then leave it out.
    uint64_t drawnInCanvasFrame = 0;

  private:
    std::vector<bool> ownCopy;
};

}  // namespace engine
