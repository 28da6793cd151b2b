#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/render_backend.h"

namespace engine {

// Collects the triangles a graphic makes, in the graphic's own rectangle space.
class VertexHelper {
  public:
    VertexHelper(std::vector<UIVertex>& vertexList, std::vector<uint32_t>& indexList)
        : vertices(vertexList), indices(indexList) {}

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(indices.size()); }
    uint32_t AddVert(const Vector3& position, uint32_t color, const Vector2& uv) {
        vertices.push_back({position, uv, color});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    uint32_t AddVert(const Vector3& position, const Color& color, const Vector2& uv) {
        return AddVert(position, color.ToRgba8(), uv);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // A quad from its lower-left and upper-right corners and their texture coordinates.
    void AddRect(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax, uint32_t color) {
        uint32_t a = AddVert({min.x, min.y, 0}, color, {uvMin.x, uvMin.y});
        uint32_t b = AddVert({min.x, max.y, 0}, color, {uvMin.x, uvMax.y});
        uint32_t c = AddVert({max.x, max.y, 0}, color, {uvMax.x, uvMax.y});
        uint32_t d = AddVert({max.x, min.y, 0}, color, {uvMax.x, uvMin.y});
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }
    std::vector<UIVertex>& vertexList() { return vertices; }
    std::vector<uint32_t>& indexList() { return indices; }

  private:
    std::vector<UIVertex>& vertices;
    std::vector<uint32_t>& indices;
};

}  // namespace engine
