#include "game/prefabs/skin_prefabs.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/prefab_registry.h"
#include "match/actors/model.h"

namespace SkinPrefabs {
namespace {

enum class BodyShape { Round, Tall, Boxy };

// A skin as authored: its shape and colours (sizes in metres of a body at scale 1).
struct Look {
    const char* name;
    BodyShape shape;
    engine::Color body;
    engine::Color head;
    engine::Color accent;  // nose, ears or antenna
    bool colourable;       // whether the match may tint the body
};

constexpr float kWheelRadius = 0.18f;
constexpr float kWheelWidth = 0.12f;
constexpr float kWheelSpread = 0.34f;  // from the centre line to a wheel's middle
constexpr float kBodyBottom = kWheelRadius * 0.8f;
constexpr float kHeadRadius = 0.24f;
constexpr engine::Color kWheelColor{0.18f, 0.2f, 0.24f, 1.0f};
constexpr engine::Color kEyeColor{0.08f, 0.08f, 0.1f, 1.0f};

const Look kLooks[] = {
    {"Snowman", BodyShape::Round, {0.97f, 0.98f, 1.0f, 1}, {0.97f, 0.98f, 1.0f, 1}, {1.0f, 0.55f, 0.1f, 1}, true},
    {"Penguin", BodyShape::Tall, {0.15f, 0.18f, 0.28f, 1}, {0.15f, 0.18f, 0.28f, 1}, {1.0f, 0.78f, 0.15f, 1}, true},
    {"Robot", BodyShape::Boxy, {0.7f, 0.74f, 0.8f, 1}, {0.55f, 0.6f, 0.68f, 1}, {0.95f, 0.2f, 0.2f, 1}, false},
    {"Bear", BodyShape::Round, {0.55f, 0.36f, 0.22f, 1}, {0.6f, 0.4f, 0.25f, 1}, {0.35f, 0.22f, 0.12f, 1}, true},
    {"Fox", BodyShape::Tall, {0.95f, 0.5f, 0.18f, 1}, {0.97f, 0.55f, 0.2f, 1}, {0.98f, 0.96f, 0.92f, 1}, true},
};

std::shared_ptr<engine::Material> Lit(const engine::Color& color) {
    return engine::Material::Create(engine::ShaderKind::Lit, color);
}

engine::GameObject& Part(const char* name, std::shared_ptr<engine::Mesh> mesh, const engine::Color& color,
                         engine::Transform& parent, const engine::Vector3& at) {
    auto& object = engine::CreateMeshObject(name, std::move(mesh), Lit(color), &parent);
    object.transform().SetLocalPosition(at);
    return object;
}

// The body mesh and the height of its top.
std::shared_ptr<engine::Mesh> BodyMesh(BodyShape shape, float* top) {
    switch (shape) {
        case BodyShape::Tall:
            *top = kBodyBottom + 0.8f;
            return engine::Meshes::Capsule(0.3f, 0.8f);
        case BodyShape::Boxy:
            *top = kBodyBottom + 0.6f;
            return engine::Meshes::Box(engine::Vector3(0.6f, 0.6f, 0.5f));
        case BodyShape::Round:
        default:
            *top = kBodyBottom + 0.64f;
            return engine::Meshes::Sphere(0.32f);
    }
}

engine::GameObject& Build(const Look& look, engine::Transform* parent) {
    auto& root = engine::GameObject::Create(look.name, parent);
    auto& model = root.AddComponent<Model>();
    model.bodyMaterialIndex = look.colourable ? 0 : -1;

    // The body's renderer sits on the model's own object, so that its material is the one the match tints; its
    // mesh is lifted so that the model's origin stays at its feet.
    float top = 0;
    auto mesh = BodyMesh(look.shape, &top);
    const float bodyMiddle = (kBodyBottom + top) * 0.5f;
    for (engine::Vector3& v : mesh->vertices)
        v.y += bodyMiddle;
    mesh->RecalculateBounds();
    mesh->MarkModified();
    root.AddComponent<engine::MeshFilter>(mesh);
    root.AddComponent<engine::MeshRenderer>(Lit(look.body));

    const float headY = top + kHeadRadius * 0.8f;
    auto& head =
        Part("Head", engine::Meshes::Sphere(kHeadRadius), look.head, root.transform(), engine::Vector3(0, headY, 0));
    const float eye = kHeadRadius * 0.4f;
    Part("EyeL", engine::Meshes::Sphere(0.04f), kEyeColor, head.transform(),
         engine::Vector3(-eye, kHeadRadius * 0.2f, kHeadRadius * 0.88f));
    Part("EyeR", engine::Meshes::Sphere(0.04f), kEyeColor, head.transform(),
         engine::Vector3(eye, kHeadRadius * 0.2f, kHeadRadius * 0.88f));
    auto& nose = Part("Nose", engine::Meshes::Frustum(0.05f, 0.0f, 0.16f), look.accent, head.transform(),
                      engine::Vector3(0, 0, kHeadRadius));
    nose.transform().SetLocalEulerAngles(engine::Vector3(90, 0, 0));

    for (int side = -1; side <= 1; side += 2) {
        const engine::Vector3 at(static_cast<float>(side) * kWheelSpread, kWheelRadius, 0);
        auto& wheel = Part(side < 0 ? "WheelL" : "WheelR", engine::Meshes::Cylinder(kWheelRadius, kWheelWidth),
                           kWheelColor, root.transform(), at);
        wheel.transform().SetLocalEulerAngles(engine::Vector3(0, 0, 90));
        // The trail starts where the wheel meets the snow.
        auto& anchor = engine::GameObject::Create(side < 0 ? "TrailAnchorL" : "TrailAnchorR", &root.transform());
        anchor.transform().SetLocalPosition(engine::Vector3(at.x, 0.02f, 0));
        model.trailAnchors.emplace_back(&anchor.transform());
    }
    return root;
}

}  // namespace

const std::vector<Skin>& All() {
    static const std::vector<Skin> skins = [] {
        std::vector<Skin> list;
        for (const Look& look : kLooks) {
            list.push_back(
                {look.name, [&look](engine::Transform* parent) -> engine::GameObject& { return Build(look, parent); }});
        }
        return list;
    }();
    return skins;
}

void Register() {
    for (const Skin& skin : All())
        engine::PrefabRegistry::Register(skin.name, skin.prefab);
}

}  // namespace SkinPrefabs
