#pragma once

#include <optional>
#include <string>

#include "engine/loop/loop.h"

namespace engine {

class Window;
class RenderSystem;

// Drives a frame in the window: draws it through the render system (which is not added to the loop itself),
// saves a screenshot when one is due, shows the frame, then reads the window's events for the next frame.
class WindowDriver : public FrameSystem {
  public:
    WindowDriver(Window& window, RenderSystem& renderer);

    void Render() override;
    void EndFrame() override;

    // Saves the frame drawn as frame number `frame` (1 is the first) to path, then asks the program to quit.
    void RequestScreenshot(std::string path, long frame);
    bool screenshotSaved() const { return saved; }
    const std::string& screenshotError() const { return failure; }
    long framesDrawn() const { return drawn; }

  private:
    Window* window;
    RenderSystem* renderer;
    std::string screenshotPath;
    long screenshotFrame = 0;
    long drawn = 0;
    bool saved = false;
    std::string failure;
};

// Runs the loop against the wall clock until the program quits or `frames` frames have run, keeping to the
// platform's target frame rate (none or 0: as fast as it goes), with the loop paused while the window is in the
// background. Returns the frames run.
long RunWindowed(Loop& loop, Window& window, std::optional<long> frames);

}  // namespace engine
