#pragma once

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

// Bakes many placed, coloured meshes into one mesh, so that a model made of many small parts is drawn with one
// call per material slot. The parts' vertex colours are the colour each part is added with.
class MeshCombiner {
  public:
    explicit MeshCombiner(int subMeshCount = 1);

    // Adds part placed by placement (position, rotation, scale; a mirroring scale turns its triangles round)
    // into sub-mesh submesh, every vertex coloured color.
    void Add(const Mesh& part, const Matrix4& placement, const Color& color, int submesh = 0);
    // The mesh built so far; the combiner starts empty again.
    std::shared_ptr<Mesh> Finish(const char* name);

    // A placement from a position, Euler angles in degrees and a scale.
    static Matrix4 Place(const Vector3& position, const Vector3& eulerDegrees = Vector3(0),
                         const Vector3& scale = Vector3(1));

  private:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::vector<uint32_t>> triangles;
};

}  // namespace engine
