#include "engine/render/mesh_combiner.h"

#include <glm/gtc/matrix_transform.hpp>
#include <utility>

namespace engine {

MeshCombiner::MeshCombiner(int subMeshCount)
    : mesh(std::make_shared<Mesh>()), triangles(static_cast<size_t>(subMeshCount < 1 ? 1 : subMeshCount)) {}

void MeshCombiner::Add(const Mesh& part, const Matrix4& placement, const Color& color, int submesh) {
    if (submesh < 0 || submesh >= static_cast<int>(triangles.size()))
        return;
    const glm::mat3 linear(placement);
    const float det = glm::determinant(linear);
    const glm::mat3 normalMatrix = std::abs(det) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
    const auto first = static_cast<uint32_t>(mesh->vertices.size());
    for (size_t v = 0; v < part.vertices.size(); ++v) {
        mesh->vertices.push_back(Vector3(placement * Vector4(part.vertices[v], 1.0f)));
        mesh->normals.push_back(v < part.normals.size() ? math::Normalized(normalMatrix * part.normals[v])
                                                        : Vector3(0, 1, 0));
        mesh->uv.push_back(v < part.uv.size() ? part.uv[v] : Vector2(0));
        mesh->colors.push_back(v < part.colors.size() ? part.colors[v] * color : color);
    }
    std::vector<uint32_t>& target = triangles[static_cast<size_t>(submesh)];
    for (int s = 0; s < part.subMeshCount(); ++s) {
        const std::vector<uint32_t>& source = part.GetTriangles(s);
        for (size_t t = 0; t + 2 < source.size(); t += 3) {
            // A mirrored part keeps facing outwards.
            if (det < 0)
                target.insert(target.end(), {first + source[t], first + source[t + 2], first + source[t + 1]});
            else
                target.insert(target.end(), {first + source[t], first + source[t + 1], first + source[t + 2]});
        }
    }
}

std::shared_ptr<Mesh> MeshCombiner::Finish(const char* name) {
    std::shared_ptr<Mesh> done = std::move(mesh);
    done->name = name;
    done->SetSubMeshCount(static_cast<int>(triangles.size()));
    for (size_t s = 0; s < triangles.size(); ++s)
        done->SetTriangles(std::move(triangles[s]), static_cast<int>(s));
    done->RecalculateBounds();
    done->MarkModified();
    mesh = std::make_shared<Mesh>();
    triangles.assign(triangles.size(), {});
    return done;
}

Matrix4 MeshCombiner::Place(const Vector3& position, const Vector3& eulerDegrees, const Vector3& scale) {
    Matrix4 m = glm::translate(Matrix4(1.0f), position);
    m *= glm::mat4_cast(math::Euler(eulerDegrees));
    return glm::scale(m, scale);
}

}  // namespace engine
