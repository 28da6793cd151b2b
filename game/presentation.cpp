/*
 * Chooses once, at startup, between a window and a headless run, then wires the engine's systems
 * into the loop and runs the frames. The choice is held by whether the window pointer is set, and
 * the later steps branch on it. Start comes first, then Attach, then Run: a windowed screenshot
 * run uses the driver that Attach creates.
 */
#include "game/presentation.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/input/input_system.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/render/gl_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_layout_system.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window.h"
#include "engine/window/window_driver.h"

namespace {

// Frames a screenshot waits for when no frame count is given, so the first layouts and fades have settled.
constexpr long kDefaultScreenshotFrames = 30;

// An empty variable counts as unset. SDL_VIDEODRIVER counts as a display, so a driver chosen there
// is kept and the offscreen hint in Start is not reached.
bool HasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

}  // namespace

Presentation::Presentation() = default;
// Defaulted here, where the engine types are complete, as the unique_ptr members need. Members go
// in reverse order of declaration, so the driver is destroyed before the renderer and window it
// was built on.
Presentation::~Presentation() = default;

bool Presentation::Start(const CommandLine& commandLine, std::string* error) {
    screenshot = commandLine.screenshot;
    const bool wantsScreenshot = !screenshot.empty();
    if (commandLine.headless) {
        if (wantsScreenshot) {
            if (error)
                *error = "--screenshot needs the window; leave out --headless";
            return false;
        }
        return true;
    }
    if (!HasDisplay()) {
        if (!wantsScreenshot) {
            engine::Log::Info("No display found: running headless");
            return true;
        }
        // Must come before the window opens, since SDL reads the hint when its video subsystem
        // starts.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    engine::WindowOptions options;
    options.width = commandLine.windowWidth;
    options.height = commandLine.windowHeight;
    std::string why;
    window = engine::Window::Open(options, &why);
    if (!window) {
        if (wantsScreenshot) {
            if (error)
                *error = why;
            return false;
        }
        // Still a success: the window stays null, which sends Attach and Run down their headless
        // paths.
        engine::Log::Warning("No window (" + why + "): running headless");
    }
    return true;
}

void Presentation::Attach(engine::Scene& scene, engine::Loop& loop) {
    engine::UISystem::Instance();  // draws the canvases, and a notice while nothing draws at all
    input = std::make_unique<engine::InputSystem>();
    loop.AddSystem(*input);
    if (window) {
        renderer = std::make_unique<engine::RenderSystem>(scene, window->backend());
        driver = std::make_unique<engine::WindowDriver>(*window, *renderer);
        loop.AddSystem(*driver);
    } else {
        // Nothing to draw on: the canvases are laid out, and no draw list, mesh or trail geometry is built.
        layout = std::make_unique<engine::CanvasLayoutSystem>(scene);
        loop.AddSystem(*layout);
    }
}

long Presentation::Run(engine::Loop& loop, std::optional<long> frames, long headlessFrames,
                       float headlessFrameSeconds) {
    if (window) {
        if (!screenshot.empty()) {
            // The run's length becomes the screenshot's frame, at least 1: no count gives 30, 0
            // gives 1, 120 stays 120.
            long at = frames.value_or(kDefaultScreenshotFrames);
            driver->RequestScreenshot(screenshot, at < 1 ? 1 : at);
            frames = at < 1 ? 1 : at;
        }
        return engine::RunWindowed(loop, *window, frames);
    }
    const long count = frames.value_or(headlessFrames);
    loop.RunFrames(count, headlessFrameSeconds);
    return count;
}

bool Presentation::screenshotFailed() const {
    // A missing driver counts as a failure, but only when a screenshot was asked for.
    return !screenshot.empty() && (!driver || !driver->screenshotSaved());
}
