#include "game/prefabs/character_prefabs.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/game_layers.h"
#include "game/prefabs/art_textures.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/snow_ball.h"
#include "match/actors/snow_ball_input.h"

namespace CharacterPrefabs {
namespace {

// Lit by sun and sky together at up to about 1.2, so a little grey keeps the packed snow's lumps from washing out.
constexpr engine::Color kSnowColor{0.84f, 0.86f, 0.9f, 1.0f};
// The blob shadow under a body: a little wider than the body, just above the floor so that it never flickers
// into it (metres), and dark blue rather than black, as shade on snow is.
constexpr float kShadowDiameter = 1.5f;
constexpr float kShadowLift = 0.03f;
constexpr engine::Color kShadowColor{0.05f, 0.12f, 0.25f, 0.5f};

void AddBlobShadow(engine::Transform& body) {
    auto material = engine::Material::Create(engine::ShaderKind::UnlitTransparent, kShadowColor);
    material->mainTexture = ArtTextures::BlobShadow();
    auto& shadow = engine::CreateMeshObject("BlobShadow", engine::Meshes::Primitive(engine::PrimitiveType::Quad),
                                            std::move(material), &body);
    shadow.transform().SetLocalPosition({0, kShadowLift, 0});
    shadow.transform().SetLocalEulerAngles({90, 0, 0});  // the quad faces up
    shadow.transform().SetLocalScale(engine::Vector3(kShadowDiameter));
}

}  // namespace

engine::GameObject& Character(engine::Transform* parent, const std::string& name, const InputFactory& addInput) {
    auto& body = engine::GameObject::Create(name, parent);
    body.SetTag(BallHolderController::Tag);
    auto& rigid = body.AddComponent<engine::Rigidbody>();
    rigid.mass = kBodyMass;
    rigid.drag = kBodyDrag;
    rigid.constraints = engine::RigidbodyConstraints::FreezeRotation;
    auto& collider = body.AddComponent<engine::SphereCollider>();
    collider.radius = kBodyRadius;
    collider.center = {0, kBodyRadius, 0};

    auto& reach = engine::GameObject::Create("PushReach", &body.transform());
    reach.SetTag(BallHolderController::Tag);
    reach.SetLayer(GameLayers::PlayerTrigger);
    auto& reachCollider = reach.AddComponent<engine::SphereCollider>();
    reachCollider.radius = kPushReach;
    reachCollider.center = {0, kBodyRadius, 0};
    reachCollider.isTrigger = true;

    auto& anchor = engine::GameObject::Create("SnowBallHoldPos", &body.transform());
    anchor.transform().SetLocalPosition({0, kHoldHeight, kHoldAhead});

    // What the body looks like is its skin's model, mounted on it later; the body itself only casts the shadow.
    AddBlobShadow(body.transform());

    ISnowBallInput& input = addInput ? addInput(body) : body.AddComponent<ISnowBallInput>();
    auto& holder = body.AddComponent<BallHolderController>();
    holder.snowBallHoldPos = &anchor.transform();
    holder.input = &input;
    return body;
}

engine::GameObject& SnowBall(engine::Transform* parent) {
    auto& ball = engine::GameObject::Create("SnowBall", parent);
    ball.SetTag(::SnowBall::Tag);
    // The crash effect comes from here: the first child.
    engine::GameObject::Create("CrashPoint", &ball.transform());
    auto snow = engine::Material::Create(engine::ShaderKind::Lit, kSnowColor);
    snow->mainTexture = ArtTextures::Snow();
    auto& model = engine::CreateMeshObject("Model", engine::Meshes::Sphere(kBallRadius), std::move(snow),
                                           &ball.transform());
    auto& rigid = ball.AddComponent<engine::Rigidbody>();
    rigid.mass = kBallMass;
    rigid.useGravity = false;
    ball.AddComponent<engine::SphereCollider>().radius = kBallRadius;
    auto& component = ball.AddComponent<::SnowBall>();
    component.modelTransform = &model.transform();
    return ball;
}

}  // namespace CharacterPrefabs
