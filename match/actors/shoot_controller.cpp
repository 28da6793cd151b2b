/*
 * While the match state updates, releasing mouse button 0 makes the character found on this object
 * at start shoot; without such a character the release does nothing.
 */
#include "match/actors/shoot_controller.h"

#include "engine/input/input.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/state_manager.h"

void ShootController::Start() {
    player = GetComponent<BallHolderController>();
    StateManager::Game.OnUpdate()
        .Subscribe([this] {
            if (engine::Input::GetMouseButtonUp(0)) {
                if (BallHolderController* character = player.Get()) {
                    character->Shoot();
                }
            }
        })
        .AddTo(subscriptions);
}
