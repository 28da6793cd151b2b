#include "game/prefabs/character_prefabs.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/game_layers.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/snow_ball.h"
#include "match/actors/snow_ball_input.h"

namespace CharacterPrefabs {
namespace {

constexpr engine::Color kBodyColor{0.95f, 0.45f, 0.3f, 1.0f};
constexpr engine::Color kSnowColor{0.96f, 0.98f, 1.0f, 1.0f};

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

    engine::CreateMeshObject("Model", engine::Meshes::Sphere(kBodyRadius),
                             engine::Material::Create(engine::ShaderKind::Lit, kBodyColor), &body.transform())
        .transform()
        .SetLocalPosition({0, kBodyRadius, 0});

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
    auto& model =
        engine::CreateMeshObject("Model", engine::Meshes::Sphere(kBallRadius),
                                 engine::Material::Create(engine::ShaderKind::Lit, kSnowColor), &ball.transform());
    auto& rigid = ball.AddComponent<engine::Rigidbody>();
    rigid.mass = kBallMass;
    rigid.useGravity = false;
    ball.AddComponent<engine::SphereCollider>().radius = kBallRadius;
    auto& component = ball.AddComponent<::SnowBall>();
    component.modelTransform = &model.transform();
    return ball;
}

}  // namespace CharacterPrefabs
