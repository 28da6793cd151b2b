#include "engine/input/input_system.h"

#include "engine/input/input.h"
#include "engine/time/time.h"

namespace engine {

InputSystem::InputSystem() {
    Input::Reset();
}

InputSystem::~InputSystem() {
    Input::Reset();
}

void InputSystem::BeginFrame() {
    if (attached) {
        attached->Feed(Time::FrameCount());
    }
    Input::BeginFrame();
}

}  // namespace engine
