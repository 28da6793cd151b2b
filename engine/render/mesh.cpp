#include "engine/render/mesh.h"

#include <algorithm>

namespace engine {

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

bool Bounds::Contains(const Vector3& point) const {
    Vector3 lo = min();
    Vector3 hi = max();
    return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x && point.y <= hi.y &&
           point.z <= hi.z;
}

Mesh::~Mesh() {
    gpu::Release(gpu);
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles, int submesh) {
    if (submesh < 0) {
        return;
    }
    if (static_cast<size_t>(submesh) >= submeshes.size()) {
        submeshes.resize(static_cast<size_t>(submesh) + 1);
    }
    submeshes[static_cast<size_t>(submesh)] = std::move(triangles);
    MarkModified();
}

int Mesh::TriangleCount() const {
    size_t count = 0;
    for (const auto& s : submeshes) {
        count += s.size() / 3;
    }
    return static_cast<int>(count);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    for (const auto& tris : submeshes) {
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
                continue;
            }
            // Clockwise triangles face the viewer in a left-handed system: the face normal is (b-a) x (c-a).
            Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (auto& n : normals) {
        n = math::Normalized(n);
    }
    MarkModified();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        meshBounds = Bounds();
        return;
    }
    Vector3 lo = vertices[0];
    Vector3 hi = vertices[0];
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    meshBounds.SetMinMax(lo, hi);
}

}  // namespace engine
