#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Scripted touches and keys for a headless run: each event is fed to Input at the start of the frame it names, so
// the frame's code reads it in that frame. Frames are the loop's frame numbers (Time::FrameCount during the frame;
// the first frame is 1). Positions are screen pixels, origin bottom left. Events may be added while it runs.
class InputScript {
public:
    // Down at frame, up at the next frame, both at position.
    InputScript& Tap(int64_t frame, Vector2 position);
    InputScript& Press(int64_t frame, Vector2 position);
    InputScript& MoveTo(int64_t frame, Vector2 position);
    InputScript& Release(int64_t frame, Vector2 position);
    // Down at from in frame, moving in equal steps to reach to frames later, then released in the frame after.
    InputScript& Drag(int64_t frame, Vector2 from, Vector2 to, int frames, bool release = true);
    InputScript& Text(int64_t frame, std::string utf8);
    InputScript& Backspace(int64_t frame);
    InputScript& Return(int64_t frame);
    InputScript& Back(int64_t frame);

    // The number of the frame after the current one, for scripting from inside a run.
    static int64_t NextFrame();

    // Feeds every event due by frame that has not been fed yet, in the order they were added.
    void Feed(int64_t frame);
    bool Finished() const;
    int64_t LastFrame() const;
    void Clear();

private:
    enum class Kind { Down, Move, Up, Text, Backspace, Return, Back };
    struct Event {
        int64_t frame;
        uint64_t order;
        Kind kind;
        Vector2 position;
        std::string text;
    };
    InputScript& Add(int64_t frame, Kind kind, Vector2 position = Vector2(0), std::string text = {});

    std::vector<Event> events;  // not yet fed, by frame, then by order added
    uint64_t nextOrder = 0;
    int64_t lastFrame = 0;
};

}  // namespace engine
