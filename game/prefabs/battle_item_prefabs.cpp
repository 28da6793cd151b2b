#include "game/prefabs/battle_item_prefabs.h"

#include <memory>

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/prefabs/skin_kit.h"
#include "match/items/shield_item.h"
#include "match/items/shield_parent.h"
#include "match/items/size_up_item.h"

namespace BattleItemPrefabs {
namespace {

constexpr engine::Color kShieldBlue{0.2f, 0.5f, 0.95f, 1.0f};
constexpr engine::Color kShieldRim{1.0f, 0.8f, 0.3f, 1.0f};
constexpr engine::Color kShieldEmblem{0.97f, 0.99f, 1.0f, 1.0f};
constexpr engine::Color kShieldGlass{0.45f, 0.8f, 1.0f, 0.35f};
constexpr engine::Color kSizeUpOrange{1.0f, 0.55f, 0.15f, 1.0f};
constexpr engine::Color kSparkle{1.0f, 0.9f, 0.4f, 1.0f};
constexpr int kShieldParts = 3;
// A shield part, metres at shield scale 1: a wall wide enough that three nearly close the ring round the body.
constexpr engine::Vector3 kPartSize{2.6f, 1.0f, 0.3f};
constexpr float kPartHeight = 0.6f;
// A round shield, metres: its face, how thick it is, and its gold rim, boss and snowflake emblem. Each shield part
// carries one in the middle of its glassy wall (which shows how far the part reaches); the pick-up item is one too.
constexpr float kShieldAcross = 0.95f;
constexpr float kShieldThickness = 0.08f;
constexpr float kRimTube = 0.12f;  // the rim's width, a share of the shield's
constexpr engine::Vector3 kBossSize{0.2f, 0.2f, 0.1f};
constexpr engine::Vector3 kEmblemArm{0.07f, 0.62f, 0.03f};
constexpr float kItemShield = 0.6f;  // the pick-up's shield across, metres at item scale 1

// A round shield standing up and facing +z, kShieldAcross across, its colours in its vertices.
std::shared_ptr<engine::Mesh> ShieldMesh() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        using engine::MeshCombiner;
        using engine::Vector3;
        MeshCombiner shield(1);
        // The unit pieces stand along y; a quarter turn about x makes them face +z.
        const Vector3 upright{90, 0, 0};
        shield.Add(SkinKit::Tube(),
                   MeshCombiner::Place(Vector3(0), upright, {kShieldAcross, kShieldThickness, kShieldAcross}),
                   kShieldBlue);
        shield.Add(SkinKit::Ring(kRimTube),
                   MeshCombiner::Place(Vector3(0), upright, {kShieldAcross + 0.04f, 1.6f, kShieldAcross + 0.04f}),
                   kShieldRim);
        const float front = kShieldThickness / 2;
        for (const float turn : {0.0f, 60.0f, 120.0f}) {
            shield.Add(SkinKit::Box(), MeshCombiner::Place({0, 0, front + 0.01f}, {0, 0, turn}, kEmblemArm),
                       kShieldEmblem);
            // The snowflake's arms fork near their ends.
            for (const float end : {-1.0f, 1.0f}) {
                const engine::Quaternion arm = engine::math::Euler(0, 0, turn);
                const Vector3 fork = arm * Vector3(0, end * kEmblemArm.y * 0.32f, front + 0.012f);
                for (const float side : {-35.0f, 35.0f}) {
                    shield.Add(
                        SkinKit::Box(),
                        MeshCombiner::Place(fork, {0, 0, turn + side}, {kEmblemArm.x * 0.8f, 0.16f, kEmblemArm.z}),
                        kShieldEmblem);
                }
            }
        }
        shield.Add(SkinKit::Ball(), MeshCombiner::Place({0, 0, front + 0.03f}, Vector3(0), kBossSize), kShieldRim);
        return shield.Finish("Shield");
    }();
    return mesh;
}

engine::GameObject& ShieldModel(const char* name, engine::Transform& parent, const engine::Vector3& at, float across) {
    auto& model = engine::CreateMeshObject(
        name, ShieldMesh(), engine::Material::Create(engine::ShaderKind::Lit, engine::Color::White()), &parent);
    model.transform().SetLocalPosition(at);
    model.transform().SetLocalScale(engine::Vector3(across / kShieldAcross));
    return model;
}

// An item's base: a trigger sphere over the floor and its model.
engine::GameObject& Item(const char* name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                         engine::Color color) {
    auto& item = engine::GameObject::Create(name, parent);
    auto& reach = item.AddComponent<engine::SphereCollider>();
    reach.radius = kItemReach;
    reach.center = {0, kItemReach, 0};
    reach.isTrigger = true;
    engine::CreateMeshObject("Model", std::move(mesh), engine::Material::Create(engine::ShaderKind::Lit, color),
                             &item.transform())
        .transform()
        .SetLocalPosition({0, kItemReach, 0});
    return item;
}

}  // namespace

engine::GameObject& ShieldItem(engine::Transform* parent) {
    auto& item = engine::GameObject::Create("ShieldItem", parent);
    auto& reach = item.AddComponent<engine::SphereCollider>();
    reach.radius = kItemReach;
    reach.center = {0, kItemReach, 0};
    reach.isTrigger = true;
    ShieldModel("Model", item.transform(), {0, kItemReach, 0}, kItemShield);
    item.AddComponent<::ShieldItem>();
    return item;
}

engine::GameObject& SizeUpItem(engine::Transform* parent) {
    auto& item = Item("SizeUpItem", parent, engine::Meshes::Frustum(0.3f, 0, 0.6f), kSizeUpOrange);
    auto& effect = engine::GameObject::Create("ItemEffect", &item.transform());
    auto& sparkles = effect.AddComponent<engine::ParticleSystem>();
    sparkles.loop = false;
    sparkles.playOnAwake = false;
    sparkles.duration = 0.6f;
    sparkles.rateOverTime = 0;
    sparkles.bursts = {{0.0f, 30}};
    sparkles.startLifetime = {0.3f, 0.6f};
    sparkles.startSpeed = {2.0f, 4.0f};
    sparkles.startSize = {0.2f, 0.4f};
    sparkles.shape = engine::ParticleSystem::ShapeType::Sphere;
    sparkles.radius = 0.5f;
    sparkles.startColor = kSparkle;
    sparkles.startColorAlt = engine::Color::White();
    sparkles.material = engine::Material::Create(engine::ShaderKind::UnlitTransparent);
    sparkles.colorOverLifetimeEnd = engine::Color(1, 1, 1, 0);
    item.AddComponent<::SizeUpItem>().ItemEffect = &sparkles;
    return item;
}

engine::GameObject& Shield(engine::Transform* parent) {
    auto& root = engine::GameObject::Create("Shield", parent);
    root.transform().SetLocalScale(engine::Vector3(0));
    auto& shield = root.AddComponent<ShieldParent>();
    for (int i = 0; i < kShieldParts; ++i) {
        // Each part stands at the centre and reaches out along its own forward; the parent turns the second and
        // third a third of a turn further each.
        auto& part = engine::GameObject::Create("ShieldPart", &root.transform());
        auto& wall = part.AddComponent<engine::BoxCollider>();
        wall.size = kPartSize;
        wall.center = {0, kPartHeight, kShieldRadius};
        wall.isTrigger = true;
        engine::CreateMeshObject("Model", engine::Meshes::Box(kPartSize),
                                 engine::Material::Create(engine::ShaderKind::LitTransparent, kShieldGlass),
                                 &part.transform())
            .transform()
            .SetLocalPosition(wall.center);
        // The shield itself stands just outside the glass, facing out.
        ShieldModel("Emblem", part.transform(), wall.center + engine::Vector3(0, 0, kPartSize.z / 2 + 0.05f),
                    kShieldAcross);
        shield.objs.emplace_back(&part);
        shield.shield.emplace_back(&part.AddComponent<ShieldEffect>());
    }
    return root;
}

}  // namespace BattleItemPrefabs
