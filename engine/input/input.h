#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

// The pointer (the mouse stands for touch 0), typed text and the back key, as the game reads them each frame.
// A device driver (the window, or a test's script) feeds it between frames; BeginFrame turns what was fed into this
// frame's state.
class Input {
public:
    // Reading, during a frame. Positions are in screen pixels, origin bottom left, y up.
    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonUp(int button);    // released this frame
    static Vector2 MousePosition();
    static int TouchCount();  // 1 while touch 0 is down or released this frame, else 0
    static bool BackKeyDown();  // the back key (Escape) went down this frame
    // The text typed this frame (UTF-8), and whether backspace or return was pressed.
    static const std::string& InputString();
    static bool BackspaceDown();
    static bool ReturnDown();

    // Feeding, between frames (window events, or a headless script).
    static void FeedPointerDown(Vector2 position);
    static void FeedPointerMove(Vector2 position);
    static void FeedPointerUp(Vector2 position);
    static void FeedText(const std::string& utf8);
    static void FeedBackspace();
    static void FeedReturn();
    static void FeedBackKey();

    // Called by the loop's input system at the start of each frame.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
