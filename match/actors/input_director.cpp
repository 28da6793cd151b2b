/*
 * Turns its object on game state events: to a fixed yaw when the title starts, and towards the
 * input's direction on each update of the countdown and the match. With no input or a zero
 * direction, the last rotation stays.
 */
#include "match/actors/input_director.h"

#include "engine/core/transform.h"
#include "match/flow/state_manager.h"

void InputDirector::Start() {
    StateManager::Title.OnStart()
        .Subscribe([this] { transform().SetRotation(engine::math::Euler(0, kTitleYaw, 0)); })
        .AddTo(subscriptions);
    StateManager::CountDown.OnUpdate().Subscribe([this] { FaceInput(); }).AddTo(subscriptions);
    StateManager::Game.OnUpdate().Subscribe([this] { FaceInput(); }).AddTo(subscriptions);
}

void InputDirector::FaceInput() {
    ISnowBallInput* source = input.Get();
    if (!source || engine::math::Magnitude(source->Direction()) == 0) {
        return;  // looking at its own position has no heading
    }
    transform().LookAt(transform().position() + source->Direction());
}
