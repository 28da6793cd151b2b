#include "game/prefabs/battle_item_prefabs.h"

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "match/items/shield_item.h"
#include "match/items/shield_parent.h"
#include "match/items/size_up_item.h"

namespace BattleItemPrefabs {
namespace {

constexpr engine::Color kShieldBlue{0.35f, 0.7f, 1.0f, 1.0f};
constexpr engine::Color kShieldGlass{0.45f, 0.8f, 1.0f, 0.55f};
constexpr engine::Color kSizeUpOrange{1.0f, 0.55f, 0.15f, 1.0f};
constexpr engine::Color kSparkle{1.0f, 0.9f, 0.4f, 1.0f};
constexpr int kShieldParts = 3;
// A shield part, metres at shield scale 1: a wall wide enough that three nearly close the ring round the body.
constexpr engine::Vector3 kPartSize{2.6f, 1.0f, 0.3f};
constexpr float kPartHeight = 0.6f;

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
    auto& item = Item("ShieldItem", parent, engine::Meshes::Prism(6, 0.35f, 0.3f), kShieldBlue);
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
        shield.objs.emplace_back(&part);
        shield.shield.emplace_back(&part.AddComponent<ShieldEffect>());
    }
    return root;
}

}  // namespace BattleItemPrefabs
