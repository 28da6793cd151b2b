#pragma once

#include <vector>

#include "engine/loop/loop.h"
#include "engine/time/time_span.h"

// The phone's pauses in a headless run: the SDK settings' "lifecycle" list, each entry
// {"frame": N, "pause_seconds": S}, pauses the application at the end of frame N, moves the wall clock on by S
// seconds (the time the phone spent in the background) and resumes it, so the services see a real suspension.
class LifecycleScript : public engine::FrameSystem {
  public:
    struct Pause {
        long frame = 0;
        engine::TimeSpan length;
    };

    // The pauses of the SDK settings in force; an entry that is not of that form is reported and left out.
    static std::vector<Pause> FromSdkSettings();

    LifecycleScript(engine::Loop& loop, std::vector<Pause> pauses);

    void EndFrame() override;

  private:
    engine::Loop* loop;
    std::vector<Pause> pauses;
    long frame = 0;
};
