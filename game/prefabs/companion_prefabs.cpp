#include "game/prefabs/companion_prefabs.h"

#include <iterator>
#include <memory>

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_layers.h"
#include "game/screens/screen_parts.h"
#include "match/actors/companions/crown_mover.h"
#include "match/actors/companions/direction_guide.h"
#include "match/actors/companions/name_anchor.h"
#include "match/actors/companions/rescue_arm.h"

namespace CompanionPrefabs {
namespace {

constexpr engine::Color kSteel{0.55f, 0.6f, 0.68f, 1.0f};
constexpr engine::Color kCraneYellow{0.98f, 0.78f, 0.2f, 1.0f};
constexpr engine::Color kGold{1.0f, 0.82f, 0.25f, 1.0f};
constexpr engine::Color kCrownShine{0.55f, 0.42f, 0.08f, 1.0f};  // added to the lit gold
constexpr engine::Color kGemShine{0.12f, 0.12f, 0.12f, 1.0f};    // and a little to the gems, so they sparkle at night
constexpr engine::Color kLabelInk = engine::Color::White();
// The crane, metres: the cable above the hub, the hub, and the claws hanging from their pivots beside it.
constexpr float kCableLength = 12.0f;
constexpr float kHubRadius = 0.25f;
constexpr float kClawLength = 0.9f;
constexpr float kClawPivotX = 0.3f;
// The crown, metres from the middle of its base: a gold band with rims, five points with balls on their tips, a
// gem between each two on the band, and a red velvet cap with a gold orb over it, big enough to read over the
// winner's head from the match camera.
constexpr float kCrownRadius = 0.27f;
constexpr float kCrownHeight = 0.2f;
constexpr int kCrownSpikes = 5;
constexpr engine::Vector3 kCrownSpike{0.15f, 0.26f, 0.15f};
constexpr float kCrownTip = 0.09f;
constexpr engine::Vector3 kCrownGem{0.11f, 0.11f, 0.06f};
constexpr float kCrownRimTube = 0.12f;  // the rims' thickness, a share of their width
// The crown's pieces are coarser than the characters' parts: from the match camera it is some thirty pixels across,
// and it is drawn twice a frame (the picture and the glow's mask). Segments round the band, the rims and the velvet,
// round a rim's tube, round and up the balls on the points and the orb, and round and up a gem (a cut stone).
constexpr int kCrownRoundSegments = 12;
constexpr int kCrownRimSides = 4;
constexpr int kCrownBallSegments = 8;
constexpr int kCrownBallRings = 5;
constexpr int kCrownVelvetRings = 6;
constexpr int kCrownGemSegments = 6;
constexpr int kCrownGemRings = 4;
constexpr int kCrownSpikeSegments = 8;
constexpr engine::Color kVelvet{0.72f, 0.08f, 0.18f, 1.0f};
const engine::Color kCrownGems[] = {{0.92f, 0.12f, 0.22f, 1}, {0.16f, 0.4f, 1.0f, 1}, {0.12f, 0.78f, 0.4f, 1}};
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

namespace {

// The crown's mesh: sub-mesh 0 the gold, sub-mesh 1 the gems and the velvet, in their own colours.
std::shared_ptr<engine::Mesh> CrownMesh() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        using engine::MeshCombiner;
        using engine::Vector3;
        // Unit pieces as the characters' kit has them (1 across, and 1 high where they stand), with fewer faces.
        const auto band = engine::Meshes::Cylinder(0.5f, 1.0f, kCrownRoundSegments);
        const auto rim = engine::Meshes::Torus(0.5f - kCrownRimTube * 0.5f, kCrownRimTube * 0.5f, kCrownRoundSegments,
                                               kCrownRimSides);
        const auto velvet = engine::Meshes::Sphere(0.5f, kCrownRoundSegments, kCrownVelvetRings);
        const auto ball = engine::Meshes::Sphere(0.5f, kCrownBallSegments, kCrownBallRings);
        const auto stone = engine::Meshes::Sphere(0.5f, kCrownGemSegments, kCrownGemRings);
        const auto point = engine::Meshes::Frustum(0.5f, 0.0f, 1.0f, kCrownSpikeSegments);
        MeshCombiner crown(2);
        const engine::Color gold = engine::Color::White();
        const float across = kCrownRadius * 2;
        crown.Add(*band, MeshCombiner::Place({0, kCrownHeight / 2, 0}, Vector3(0), {across, kCrownHeight, across}),
                  gold);
        for (const float y : {0.0f, kCrownHeight}) {
            crown.Add(*rim, MeshCombiner::Place({0, y, 0}, Vector3(0), {across + 0.06f, 0.6f, across + 0.06f}), gold);
        }
        // The velvet domes just over the band, the orb on its top.
        crown.Add(*velvet,
                  MeshCombiner::Place({0, kCrownHeight * 0.55f, 0}, Vector3(0), {across * 0.86f, 0.2f, across * 0.86f}),
                  kVelvet, 1);
        crown.Add(*ball, MeshCombiner::Place({0, kCrownHeight * 0.55f + 0.13f, 0}, Vector3(0), Vector3(0.09f)), gold);
        for (int i = 0; i < kCrownSpikes; ++i) {
            const float yaw = 360.0f * static_cast<float>(i) / kCrownSpikes;
            const engine::Quaternion turn = engine::math::Euler(0, yaw, 0);
            const Vector3 spike = turn * Vector3(0, kCrownHeight + kCrownSpike.y / 2, kCrownRadius * 0.92f);
            crown.Add(*point, MeshCombiner::Place(spike, {0, yaw, 0}, kCrownSpike), gold);
            crown.Add(*ball,
                      MeshCombiner::Place(spike + Vector3(0, kCrownSpike.y / 2, 0), Vector3(0), Vector3(kCrownTip)),
                      gold);
            // The gem halfway to the next point, set into the band and facing out.
            const float between = yaw + 180.0f / kCrownSpikes;
            const Vector3 gem = engine::math::Euler(0, between, 0) * Vector3(0, kCrownHeight / 2, kCrownRadius + 0.01f);
            crown.Add(*stone, MeshCombiner::Place(gem, {0, between, 0}, kCrownGem),
                      kCrownGems[static_cast<size_t>(i) % std::size(kCrownGems)], 1);
        }
        return crown.Finish("Crown");
    }();
    return mesh;
}

}  // namespace

engine::GameObject& Crown(engine::Transform* parent) {
    auto& crown = engine::GameObject::Create("CrownModel", parent);
    crown.AddComponent<engine::MeshFilter>(CrownMesh());
    auto gold = engine::Material::Create(engine::ShaderKind::Lit, kGold);
    // The winner's crown shines, by night too, and the camera's glow picks it out.
    gold->emission = kCrownShine;
    auto gems = engine::Material::Create(engine::ShaderKind::Lit, engine::Color::White());
    gems->emission = kGemShine;
    crown.AddComponent<engine::MeshRenderer>().SetSharedMaterials({gold, gems});
    crown.SetLayer(GameLayers::Glow);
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
