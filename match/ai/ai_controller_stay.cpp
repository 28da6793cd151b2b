/*
 * Zeroes the direction every frame, replacing the base class's decisions and edge probing.
 */
#include "match/ai/ai_controller_stay.h"

#include "match/ai/ai_input_wrapper.h"

void AIControllerStay::Update() {
    if (AIInputWrapper* wrapper = input.Get()) {
        wrapper->SetDirection(engine::Vector3(0));
    }
}
