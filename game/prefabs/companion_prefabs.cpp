#include "game/prefabs/companion_prefabs.h"

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/screen_parts.h"
#include "match/actors/companions/crown_mover.h"
#include "match/actors/companions/direction_guide.h"
#include "match/actors/companions/name_anchor.h"
#include "match/actors/companions/rescue_arm.h"
#include "game/game_layers.h"

namespace CompanionPrefabs {
namespace {

constexpr engine::Color kSteel{0.55f, 0.6f, 0.68f, 1.0f};
constexpr engine::Color kCraneYellow{0.98f, 0.78f, 0.2f, 1.0f};
constexpr engine::Color kGold{1.0f, 0.82f, 0.25f, 1.0f};
constexpr engine::Color kCrownShine{0.55f, 0.42f, 0.08f, 1.0f};  // added to the lit gold
constexpr engine::Color kLabelInk = engine::Color::White();
// The crane, metres: the cable above the hub, the hub, and the claws hanging from their pivots beside it.
constexpr float kCableLength = 12.0f;
constexpr float kHubRadius = 0.25f;
constexpr float kClawLength = 0.9f;
constexpr float kClawPivotX = 0.3f;
// The crown, metres.
constexpr float kCrownRadius = 0.3f;
constexpr float kCrownHeight = 0.25f;
constexpr int kCrownSpikes = 5;
// The HUD pieces, in canvas units.
constexpr engine::Vector2 kNameSize{300, 48};
constexpr int kNameFontSize = 34;
constexpr engine::Vector2 kIconSize{56, 56};
// A dark backdrop keeps a white name legible over the snow.
// Dark enough that the white name reads over the white arena through it.
constexpr engine::Color kNameBackdrop{0.05f, 0.08f, 0.16f, 0.65f};
constexpr engine::Vector2 kArrowSize{220, 110};
constexpr int kArrowFontSize = 32;

engine::GameObject& Mesh(const char* name, std::shared_ptr<engine::Mesh> mesh, engine::Color color,
                         engine::Transform& parent, engine::Vector3 at) {
    auto& object = engine::CreateMeshObject(name, std::move(mesh),
                                            engine::Material::Create(engine::ShaderKind::Lit, color), &parent);
    object.transform().SetLocalPosition(at);
    return object;
}

engine::Transform& Claw(const char* name, engine::Transform& hub, float side) {
    auto& pivot = engine::GameObject::Create(name, &hub);
    pivot.transform().SetLocalPosition({side * kClawPivotX, 0, 0});
    Mesh("Claw", engine::Meshes::Box({0.08f, kClawLength, 0.25f}), kSteel, pivot.transform(), {0, -kClawLength / 2, 0});
    return pivot.transform();
}

engine::Text& Label(const char* name, engine::Transform& parent, engine::Vector2 size, int fontSize,
                    engine::Vector2 at) {
    auto& rect = engine::RectTransform::Create(name, &parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    auto& text = rect.gameObject().AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetColor(kLabelInk);
    text.raycastTarget = false;
    return text;
}

}  // namespace

engine::GameObject& RescueCrane(engine::Transform* parent) {
    auto& crane = engine::GameObject::Create("Crane", parent);
    Mesh("Cable", engine::Meshes::Cylinder(0.04f, kCableLength), kSteel, crane.transform(),
         {0, kCableLength / 2 + kHubRadius, 0});
    Mesh("Hub", engine::Meshes::Sphere(kHubRadius), kCraneYellow, crane.transform(), {0, 0, 0});
    auto& arm = crane.AddComponent<RescueArm>();
    arm.arm1 = &Claw("Arm1", crane.transform(), 1);  // opens toward +x with a positive turn
    arm.arm2 = &Claw("Arm2", crane.transform(), -1);
    return crane;
}

engine::GameObject& Crown(engine::Transform* parent) {
    auto& crown = engine::GameObject::Create("CrownModel", parent);
    Mesh("Band", engine::Meshes::Frustum(kCrownRadius * 0.85f, kCrownRadius, kCrownHeight), kGold, crown.transform(),
         {0, kCrownHeight / 2, 0});
    for (int i = 0; i < kCrownSpikes; ++i) {
        const float yaw = 360.0f * static_cast<float>(i) / kCrownSpikes;
        const engine::Vector3 at =
            engine::math::Euler(0, yaw, 0) * engine::Vector3(0, kCrownHeight + 0.08f, kCrownRadius * 0.8f);
        Mesh("Spike", engine::Meshes::Frustum(0.07f, 0, 0.16f), kGold, crown.transform(), at);
    }
    // The winner's crown shines, by night too, and the camera's glow picks it out.
    for (engine::Transform* part : crown.transform().Children()) {
        part->gameObject().SetLayer(GameLayers::Glow);
        if (auto* renderer = part->gameObject().GetComponent<engine::MeshRenderer>()) {
            renderer->sharedMaterial()->emission = kCrownShine;
        }
    }
    crown.AddComponent<CrownMover>();
    return crown;
}

engine::GameObject& NameLabel(engine::Transform* parent) {
    auto& root = engine::RectTransform::Create("NameAnchor", parent);
    root.SetSizeDelta(kNameSize);
    auto& anchor = root.gameObject().AddComponent<NameAnchor>();
    auto& backdrop = engine::RectTransform::Create("Backdrop", &root);
    backdrop.SetSizeDelta(kNameSize);
    auto& back = backdrop.gameObject().AddComponent<engine::Image>();
    back.SetSprite("pill");
    back.SetType(engine::Image::Type::Sliced);
    back.SetColor(kNameBackdrop);
    back.raycastTarget = false;
    anchor.text = &Label("Name", root, kNameSize, kNameFontSize, {0, 0});
    auto& icon = engine::RectTransform::Create("RankIcon", &root);
    icon.SetSizeDelta(kIconSize);
    icon.SetAnchoredPosition({-kNameSize.x / 2 - kIconSize.x / 2, 0});
    auto& image = icon.gameObject().AddComponent<engine::Image>();
    image.raycastTarget = false;
    anchor.rankIcon = &image;
    // The top-tier number sits on the icon.
    anchor.mythicRank = &Label("MythicRank", icon, kIconSize, kNameFontSize - 8, {0, 0});
    return root.gameObject();
}

engine::GameObject& DirectionArrow(engine::Transform* parent) {
    auto& root = engine::RectTransform::Create("DirectionGuide", parent);
    root.SetSizeDelta(kArrowSize);
    auto& guide = root.gameObject().AddComponent<DirectionGuide>();
    // The arrow turns so that its up points at the opponent, with the arrowhead at the screen edge: the text hangs
    // below the arrow's pivot, inside the screen.
    guide.nameText = &Label("Text", root, kArrowSize, kArrowFontSize, {0, -kArrowSize.y / 2});
    guide.nameText->SetAlignment(engine::TextAnchor::UpperCenter);
    // The name takes its character's colour and stands over the arena: a dark edge keeps a light one readable.
    screen_parts::Outlined(*guide.nameText);
    return root.gameObject();
}

}  // namespace CompanionPrefabs
