#include "engine/render/mesh_builder.h"

#include <array>
#include <cmath>

namespace engine::Meshes {
namespace {

struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;

    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->uv.push_back(t);
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    // Corners bottom-left, top-left, top-right, bottom-right as seen from the side the quad faces.
    void Quad(uint32_t bl, uint32_t tl, uint32_t tr, uint32_t br) { tris.insert(tris.end(), {bl, tl, tr, bl, tr, br}); }
    // A flat quad around centre, facing normal, with right and up axes seen from that side.
    void FlatQuad(const Vector3& centre, const Vector3& normal, const Vector3& right, const Vector3& up) {
        uint32_t bl = Vertex(centre - right - up, normal, {0, 0});
        uint32_t tl = Vertex(centre - right + up, normal, {0, 1});
        uint32_t tr = Vertex(centre + right + up, normal, {1, 1});
        uint32_t br = Vertex(centre + right - up, normal, {1, 0});
        Quad(bl, tl, tr, br);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        mesh->name = name;
        mesh->SetTriangles(std::move(tris), 0);
        mesh->RecalculateBounds();
        return mesh;
    }
};

struct ProfilePoint {
    float radius;
    float y;
    Vector2 normal;  // (outward, up) in the profile plane
    float v;
};

// Revolves a profile (ordered bottom to top) about the y axis; the angle runs from +x towards +z, which is to the
// right seen from outside.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    const uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
    const uint32_t columns = static_cast<uint32_t>(segments + 1);
    for (const ProfilePoint& p : profile) {
        for (int i = 0; i <= segments; ++i) {
            float s = static_cast<float>(i) / static_cast<float>(segments);
            float phi = s * 2.0f * math::kPi;
            float c = std::cos(phi), sn = std::sin(phi);
            Vector3 pos(p.radius * c, p.y, p.radius * sn);
            Vector3 n = math::Normalized(Vector3(p.normal.x * c, p.normal.y, p.normal.x * sn));
            b.Vertex(pos, n, {s, p.v});
        }
    }
    for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            uint32_t bl = first + r * columns + i;
            uint32_t br = bl + 1;
            uint32_t tl = bl + columns;
            uint32_t tr = tl + 1;
            b.Quad(bl, tl, tr, br);
        }
    }
}

// A flat disc at height y facing up (or down), as a fan.
void Cap(Builder& b, float radius, float y, bool up, int segments) {
    Vector3 n(0, up ? 1.0f : -1.0f, 0);
    uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float phi = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * math::kPi;
        float c = std::cos(phi), s = std::sin(phi);
        b.Vertex({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        if (up) {
            b.tris.insert(b.tris.end(), {centre, first + i + 1, first + i});
        } else {
            b.tris.insert(b.tris.end(), {centre, first + i, first + i + 1});
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> Box(const Vector3& size) {
    Builder b;
    Vector3 h = size * 0.5f;
    b.FlatQuad({0, 0, -h.z}, {0, 0, -1}, {h.x, 0, 0}, {0, h.y, 0});
    b.FlatQuad({0, 0, h.z}, {0, 0, 1}, {-h.x, 0, 0}, {0, h.y, 0});
    b.FlatQuad({h.x, 0, 0}, {1, 0, 0}, {0, 0, h.z}, {0, h.y, 0});
    b.FlatQuad({-h.x, 0, 0}, {-1, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});
    b.FlatQuad({0, h.y, 0}, {0, 1, 0}, {h.x, 0, 0}, {0, 0, h.z});
    b.FlatQuad({0, -h.y, 0}, {0, -1, 0}, {h.x, 0, 0}, {0, 0, -h.z});
    return b.Finish("Box");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    Builder b;
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= rings; ++j) {
        float t = static_cast<float>(j) / static_cast<float>(rings);
        float theta = t * math::kPi;  // 0 at the bottom pole
        float outward = std::sin(theta), up = -std::cos(theta);
        profile.push_back({radius * outward, radius * up, {outward, up}, t});
    }
    Revolve(b, profile, segments);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int ringsPerCap) {
    Builder b;
    segments = std::max(segments, 3);
    ringsPerCap = std::max(ringsPerCap, 1);
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= ringsPerCap; ++j) {
        float theta = static_cast<float>(j) / static_cast<float>(ringsPerCap) * math::kPi * 0.5f;
        float outward = std::sin(theta), up = -std::cos(theta);
        float y = -half + radius * up;
        profile.push_back({radius * outward, y, {outward, up}, 0});
    }
    for (int j = 0; j <= ringsPerCap; ++j) {
        float theta = math::kPi * 0.5f + static_cast<float>(j) / static_cast<float>(ringsPerCap) * math::kPi * 0.5f;
        float outward = std::sin(theta), up = -std::cos(theta);
        float y = half + radius * up;
        profile.push_back({radius * outward, y, {outward, up}, 0});
    }
    float total = half * 2 + radius * 2;
    for (auto& p : profile) {
        p.v = total > 0 ? (p.y + total * 0.5f) / total : 0;
    }
    Revolve(b, profile, segments);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Frustum(float bottomRadius, float topRadius, float height, int segments) {
    Builder b;
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    // The side's normal leans up as the radius shrinks towards the top.
    Vector2 n = glm::normalize(Vector2(height, bottomRadius - topRadius));
    Revolve(b, {{bottomRadius, -h, n, 0}, {topRadius, h, n, 1}}, segments);
    if (topRadius > 0) {
        Cap(b, topRadius, h, true, segments);
    }
    if (bottomRadius > 0) {
        Cap(b, bottomRadius, -h, false, segments);
    }
    return b.Finish("Frustum");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    auto mesh = Frustum(radius, radius, height, segments);
    mesh->name = "Cylinder";
    return mesh;
}

std::shared_ptr<Mesh> Prism(int sides, float radius, float height) {
    Builder b;
    sides = std::max(sides, 3);
    float h = height * 0.5f;
    auto corner = [&](int i) {
        float phi = static_cast<float>(i) / static_cast<float>(sides) * 2.0f * math::kPi;
        return Vector3(radius * std::cos(phi), 0, radius * std::sin(phi));
    };
    for (int i = 0; i < sides; ++i) {
        Vector3 a = corner(i), c = corner(i + 1);
        Vector3 n = math::Normalized((a + c) * 0.5f);
        uint32_t bl = b.Vertex(a + Vector3(0, -h, 0), n, {0, 0});
        uint32_t tl = b.Vertex(a + Vector3(0, h, 0), n, {0, 1});
        uint32_t tr = b.Vertex(c + Vector3(0, h, 0), n, {1, 1});
        uint32_t br = b.Vertex(c + Vector3(0, -h, 0), n, {1, 0});
        b.Quad(bl, tl, tr, br);
    }
    Cap(b, radius, h, true, sides);
    Cap(b, radius, -h, false, sides);
    return b.Finish("Prism");
}

std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int segments, int sides) {
    Builder b;
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= sides; ++j) {
        float t = static_cast<float>(j) / static_cast<float>(sides);
        float a = -math::kPi + t * 2.0f * math::kPi;  // round the tube, starting at its inner side
        float c = std::cos(a), s = std::sin(a);
        profile.push_back({majorRadius + minorRadius * c, minorRadius * s, {c, s}, t});
    }
    Revolve(b, profile, segments);
    return b.Finish("Torus");
}

std::shared_ptr<Mesh> Plane(float size) {
    Builder b;
    float h = size * 0.5f;
    b.FlatQuad({0, 0, 0}, {0, 1, 0}, {h, 0, 0}, {0, 0, h});
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Quad(float size) {
    Builder b;
    float h = size * 0.5f;
    b.FlatQuad({0, 0, 0}, {0, 0, -1}, {h, 0, 0}, {0, h, 0});
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> Primitive(PrimitiveType type) {
    static std::array<std::shared_ptr<Mesh>, 6> cache;
    auto& slot = cache[static_cast<size_t>(type)];
    if (!slot) {
        switch (type) {
            case PrimitiveType::Cube:
                slot = Box();
                break;
            case PrimitiveType::Sphere:
                slot = Sphere();
                break;
            case PrimitiveType::Capsule:
                slot = Capsule();
                break;
            case PrimitiveType::Cylinder:
                slot = Cylinder();
                break;
            case PrimitiveType::Plane:
                slot = Plane();
                break;
            case PrimitiveType::Quad:
                slot = Quad();
                break;
        }
    }
    return slot;
}

}  // namespace engine::Meshes
