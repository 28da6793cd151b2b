#pragma once

#include <array>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// A sky behind everything that a camera clearing to its skybox sees: six pictures on the inside of a cube that
// stays centred on the camera. Face f shows the directions Direction(f, u, v) at its texture coordinates (u, v).
class Skybox {
  public:
    static constexpr int kFaceCount = 6;
    // The faces' rotations (degrees): front, back, left, right, top, bottom.
    static const std::array<Vector3, kFaceCount> kFaceEulers;

    // The unit direction that face f shows at texture coordinates (u, v), both 0..1 with v = 0 the top row.
    static Vector3 Direction(int face, float u, float v);

    // The picture of each face, drawn unlit.
    std::array<std::shared_ptr<Material>, kFaceCount> faces;

    // A cube 2 across about the origin, one sub-mesh per face, seen from inside.
    static const Mesh& CubeMesh();
};

}  // namespace engine
