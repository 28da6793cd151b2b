#pragma once

#include <functional>

namespace Corvane::Analytics {

// Runs an action on the main thread in the first frame in which a flag reads true, testing it once a frame;
// at once (inside the call) when it already does. The waits are routines of the application status detector.
void DoAfterFlagActivated(std::function<bool()> flag, std::function<void()> activated);

// The same with a limit in seconds of game time: activated(true) when the flag reads true first, activated(false)
// in the first frame past the limit. A flag that turns true in the frame the limit passes still counts.
void DoAfterFlagActivated(std::function<bool()> flag, std::function<void(bool)> activated, float timeoutSeconds);

}  // namespace Corvane::Analytics
