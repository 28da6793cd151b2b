#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/gpu_slot.h"

namespace engine {

// An axis-aligned box.
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};

    Bounds() = default;
    Bounds(const Vector3& centre, const Vector3& size) : center(centre), extents(size * 0.5f) {}
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    void SetMinMax(const Vector3& lo, const Vector3& hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    void Encapsulate(const Vector3& point);
    bool Contains(const Vector3& point) const;
    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

// Triangles with per-vertex positions, normals, texture coordinates and optional colours; one triangle list per
// material slot (sub-mesh). Edit the arrays, then call MarkModified so the renderer uploads them again.
class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;  // empty: white

    int subMeshCount() const { return static_cast<int>(submeshes.size()); }
    void SetSubMeshCount(int count) { submeshes.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
    const std::vector<uint32_t>& GetTriangles(int submesh) const { return submeshes.at(static_cast<size_t>(submesh)); }
    void SetTriangles(std::vector<uint32_t> triangles, int submesh);
    int TriangleCount() const;

    // Smooth normals from the triangles (vertices shared by triangles average their faces).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return meshBounds; }
    void MarkModified() { ++changeVersion; }
    uint64_t version() const { return changeVersion; }

    mutable GpuSlot gpu;

  private:
    std::vector<std::vector<uint32_t>> submeshes;
    Bounds meshBounds;
    uint64_t changeVersion = 1;
};

}  // namespace engine
