#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

// Holds the mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
  public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : sharedMesh(std::move(m)) {}
    bool IsBehaviour() const override { return false; }

    std::shared_ptr<Mesh> sharedMesh;
    Mesh* mesh() const { return sharedMesh.get(); }
};

}  // namespace engine
