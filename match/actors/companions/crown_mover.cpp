/*
 * Drives the crown from the match states: hidden at start, grown on entering Success, turned in
 * the physics steps of Success, Result and RouletteUI, and hidden again when Back ends.
 */
#include "match/actors/companions/crown_mover.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "match/flow/state_manager.h"

using S = StateManager;

void CrownMover::Start() {
    gameObject().SetActive(false);
    S::Back.OnEnd().Subscribe([this] { gameObject().SetActive(false); }).AddTo(subscriptions);
    S::Success.OnStart().Subscribe([this] { Show(); }).AddTo(subscriptions);
    for (S::State* state : {&S::Success, &S::Result, &S::RouletteUI}) {
        state->OnPhysicsStep().Subscribe([this] { Spin(); }).AddTo(subscriptions);
    }
}

void CrownMover::OnDestroy() {
    // The handlers capture this, so they must not outlive the component.
    subscriptions.Dispose();
}

void CrownMover::Show() {
    gameObject().SetActive(true);
    // Ends a tween still running on this transform, which could otherwise go on writing the scale.
    engine::tween::Kill(transform());
    transform().SetLocalScale(engine::Vector3(0));
    engine::tween::Scale(transform(), 1, kShowSeconds).SetEase(engine::Ease::OutElastic);
}

void CrownMover::Spin() {
    transform().Rotate(engine::math::kUp, kDegreesPerSecond * engine::Time::FixedDeltaTime());
}
