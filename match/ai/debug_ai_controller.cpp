/*
 * Gives the character a slanted first heading and turns it about the vertical every frame.
 */
#include "match/ai/debug_ai_controller.h"

#include "engine/core/math.h"

void DebugAIController::Start() { SetDirection(engine::Vector3(StartComponent)); }

void DebugAIController::Update() {
    SetDirection(engine::math::AngleAxis(DegreesPerFrame, engine::math::kUp) * Direction());
}
