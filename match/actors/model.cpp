/*
 * Mounts a skin on a character's body and runs its wheel trails from the body's events and the
 * match states. A countdown rents trails from the shared pool, a blow swaps them for new ones, a
 * landing makes them draw, a knock-out widens them, and the body's death or the model's end lets
 * them go. The list of held trails is the state these handlers share: a trail must leave it once
 * the pool may give it to another model.
 */
#include "match/actors/model.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "match/flow/state_manager.h"
#include "match/presentation/pool_manager.h"

namespace {

// The placement of a skin on the skin screen's select button and on the roulette (local, in UI units).
const engine::Vector3 kSkinSelectButtonPosition{0, 10, -50};
constexpr float kSkinSelectButtonYaw = -145;
constexpr float kSkinSelectButtonScale = 65;
const engine::Vector3 kRoulettePosition{80, 140, -20};
const engine::Vector3 kRouletteRotation{0, -120, 40};
constexpr float kRouletteScale = 70;

}  // namespace

// Can be called again for another body: the old handlers come off while controller still points at
// the body that issued their ids, and only then is it replaced.
void Model::RegisterController(BallHolderController& body) {
    RemoveControllerHandlers();
    controller = &body;
    transform().SetParent(&body.transform(), false);
    jumpingHandler = body.OnJumping.AddListener([this](engine::Vector3 force) { CastOffTrail(force); });
    landingHandler = body.OnLanding.AddListener([this] { ReactiveTrail(); });
    deadHandler = body.OnDead.AddListener([this] { returnAllTrail(); });
    killHandler = body.OnKillPlayer.AddListener([this](int, BallHolderController&) { FitTrailWidth(); });
    // Drops the state subscriptions of an earlier mounting; otherwise one countdown would rent a
    // second set of trails.
    rxEvent.Clear();
    StateManager::CountDown.OnStart().Subscribe([this] { SetTrail(); }).AddTo(rxEvent);
    // The trails go back to their pool by themselves when a result screen closes; from then on they are not ours.
    StateManager::Result.OnEnd().Subscribe([this] { trails.clear(); }).AddTo(rxEvent);
}

void Model::RemoveControllerHandlers() {
    // Every handler comes off, not only the blow and landing ones: a body outliving its model must not call it.
    if (BallHolderController* body = controller.Get()) {
        body->OnJumping.RemoveListener(jumpingHandler);
        body->OnLanding.RemoveListener(landingHandler);
        body->OnDead.RemoveListener(deadHandler);
        body->OnKillPlayer.RemoveListener(killHandler);
    }
    controller.Reset();
}

float Model::BodyScale() const {
    const BallHolderController* body = controller.Get();
    // Reads x alone, so it takes the body to be scaled evenly; an unmounted model counts as scale
    // 1.
    return body ? body->transform().localScale().x : 1.0f;
}

void Model::SetColor(const engine::Color& color) {
    if (bodyMaterialIndex < 0)
        return;
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        if (engine::Material* material = renderer->GetMaterial(bodyMaterialIndex))
            material->SetColor(color);
    }
}

engine::Color Model::GetColor() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    // A model without a colourable body answers with its first material. The fallbacks differ:
    // black here, white below when the body's material is missing.
    if (bodyMaterialIndex < 0) {
        engine::Material* first = renderer ? renderer->GetMaterial(0) : nullptr;
        return first ? first->color() : engine::Color::Black();
    }
    engine::Material* material = renderer ? renderer->GetMaterial(bodyMaterialIndex) : nullptr;
    return material ? material->color() : engine::Color::White();
}

// Adds to the held trails without clearing them, so the list has to be empty beforehand: a blow
// empties it through returnAllTrail, and the end of the result screen empties it between matches.
void Model::SetTrail() {
    if (!PoolManager::IsInstantiated())
        return;
    TrailForPool::Pool* pool = PoolManager::Instance().wheelTrailPool.get();
    if (!pool)
        return;
    for (const auto& anchorRef : trailAnchors) {
        engine::Transform* anchor = anchorRef.Get();
        if (!anchor)
            continue;
        TrailForPool& trail = pool->Rent();
        trail.transform().SetPosition(anchor->position());
        // The 0 is the trail's time, which keeps it from drawing until the time is raised.
        trail.Init(0, anchor, pool);
        // With a trailWidth of 0.1 and a body scale of 2 the trail starts 0.2 wide.
        trail.SetStartWidth(trailWidth * BodyScale());
        trails.emplace_back(&trail);
    }
}

void Model::CastOffTrail(const engine::Vector3& /*blowDir*/) {
    // Must come before the renting, or the new trails would be cast off together with the old
    // ones.
    returnAllTrail();
    SetTrail();
}

void Model::ReactiveTrail() {
    for (const auto& trail : trails) {
        if (trail)
            trail->SetTime(TrailForPool::kMatchTrailSeconds);
    }
}

void Model::returnAllTrail() {
    for (const auto& trail : trails) {
        if (trail)
            trail->CastOffTrail(CastOffSeconds);
    }
    // From here the trails run out on their own; keeping them would let a later landing or
    // knock-out change trails that the pool has since rented to another model.
    trails.clear();
}

void Model::FitTrailWidth() {
    for (const auto& trail : trails) {
        if (trail)
            trail->SetStartWidth(trailWidth * BodyScale());
    }
}

void Model::ShadowCastingModeOff() {
    for (engine::MeshRenderer* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
    }
}

void Model::SetupShadow() {
    // Takes every kind of renderer, not just the mesh ones, so that no part of the silhouette
    // keeps its colour.
    for (engine::Renderer* renderer : gameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        for (engine::Material* material : renderer->materials())
            material->SetColor(engine::Color::Black());
    }
}

void Model::SetupTransformSkinSelectButton() {
    // Local values, so where the skin ends up on screen depends on the parent it has been given.
    transform().SetLocalPosition(kSkinSelectButtonPosition);
    transform().SetLocalEulerAngles(engine::Vector3(0, kSkinSelectButtonYaw, 0));
    transform().SetLocalScale(engine::Vector3(kSkinSelectButtonScale));
}

void Model::SetupTransformRoulette() {
    transform().SetLocalScale(engine::Vector3(kRouletteScale));
    transform().SetLocalPosition(kRoulettePosition);
    transform().SetLocalEulerAngles(kRouletteRotation);
}

void Model::OnDestroy() {
    // The trails are rented from the pool and do not belong to the model, so they are cast off
    // before it goes and fade without it.
    returnAllTrail();
    RemoveControllerHandlers();
    rxEvent.Dispose();
}
