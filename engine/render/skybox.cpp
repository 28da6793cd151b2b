#include "engine/render/skybox.h"

namespace engine {

const std::array<Vector3, Skybox::kFaceCount> Skybox::kFaceEulers = {
    Vector3(0, 0, 0), Vector3(0, 180, 0), Vector3(0, 90, 0), Vector3(0, -90, 0), Vector3(-90, 0, 0), Vector3(90, 0, 0),
};

Vector3 Skybox::Direction(int face, float u, float v) {
    const Vector3 local(2.0f * u - 1.0f, 1.0f - 2.0f * v, 1.0f);
    return math::Normalized(math::Euler(kFaceEulers[static_cast<size_t>(face)]) * local);
}

const Mesh& Skybox::CubeMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        auto cube = std::make_shared<Mesh>("Skybox");
        cube->SetSubMeshCount(kFaceCount);
        for (int f = 0; f < kFaceCount; ++f) {
            const Quaternion rotation = math::Euler(kFaceEulers[static_cast<size_t>(f)]);
            const auto first = static_cast<uint32_t>(cube->vertices.size());
            const Vector2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const Vector2& c : corners) {
                cube->vertices.push_back(rotation * Vector3(2.0f * c.x - 1.0f, 1.0f - 2.0f * c.y, 1.0f));
                cube->normals.push_back(rotation * Vector3(0, 0, -1));
                cube->uv.push_back(c);
            }
            // Both windings, so the face shows whichever way the backend culls.
            cube->SetTriangles({first, first + 1, first + 2, first, first + 2, first + 3, first, first + 2, first + 1,
                                first, first + 3, first + 2},
                               f);
        }
        cube->RecalculateBounds();
        return cube;
    }();
    return *mesh;
}

}  // namespace engine
