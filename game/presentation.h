#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/command_line.h"

namespace engine {
class Loop;
class Scene;
class Window;
class RenderSystem;
class CanvasLayoutSystem;
class WindowDriver;
class InputSystem;
}  // namespace engine

// How the program shows itself: in a window drawn with OpenGL, or headless (the same layout and screen math,
// nothing drawn and no renderer). Start it before the scene is built, so the screen size is known when
// the scene's components wake.
class Presentation {
  public:
    Presentation();
    ~Presentation();

    // Opens the window unless the run is headless (asked for, or no display). A screenshot needs the window: with
    // no display it uses SDL's offscreen driver, and a window that cannot open is then an error (false, with why).
    bool Start(const CommandLine& commandLine, std::string* error);
    // Adds the input, rendering and window systems to the loop.
    void Attach(engine::Scene& scene, engine::Loop& loop);
    // Runs the frames: paced by the wall clock in the window, simulated without sleeping headless. Returns the
    // number of frames run; a screenshot that could not be saved makes screenshotFailed true.
    long Run(engine::Loop& loop, std::optional<long> frames, long headlessFrames, float headlessFrameSeconds);

    bool windowed() const { return window != nullptr; }
    // The input of the run (a headless run attaches its scripted input here); there once attached.
    engine::InputSystem* inputSystem() const { return input.get(); }
    // The renderer of the window; none headless.
    engine::RenderSystem* renderSystem() const { return renderer.get(); }
    bool screenshotFailed() const;

  private:
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::CanvasLayoutSystem> layout;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::unique_ptr<engine::WindowDriver> driver;
    std::unique_ptr<engine::InputSystem> input;
    std::string screenshot;
};
