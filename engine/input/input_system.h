#pragma once

#include "engine/input/input_script.h"
#include "engine/loop/loop.h"

namespace engine {

// Turns what was fed to Input into each frame's input state, at the start of the frame. With a script attached it
// first feeds the script's events for the frame. A window driver feeds its events from its own BeginFrame, so it
// is added to the loop before this system.
class InputSystem final : public FrameSystem {
public:
    InputSystem();  // starts from a clean input state
    ~InputSystem() override;

    void SetScript(InputScript* script) { attached = script; }
    InputScript* Script() const { return attached; }

    void BeginFrame() override;

private:
    InputScript* attached = nullptr;
};

}  // namespace engine
