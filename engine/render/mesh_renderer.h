#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshFilter;
class GameObject;
class Transform;

// Draws the mesh of its object's MeshFilter, one material per sub-mesh (the last material repeats when there are
// more sub-meshes than materials).
class MeshRenderer : public Renderer {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    ~MeshRenderer() override;

    void OnEnable() override;
    void OnDisable() override;

    MeshFilter* filter() const;
    // The mesh drawn, or none.
    Mesh* mesh() const;

  private:
    mutable Ref<MeshFilter> cachedFilter;
};

// A new object drawing mesh with one material: a MeshFilter and a MeshRenderer.
GameObject& CreateMeshObject(std::string name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                             Transform* parent = nullptr);

}  // namespace engine
