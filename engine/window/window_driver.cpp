#include "engine/window/window_driver.h"

#include <SDL2/SDL.h>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/window/window.h"

namespace engine {

WindowDriver::WindowDriver(Window& w, RenderSystem& r) : window(&w), renderer(&r) {}

void WindowDriver::RequestScreenshot(std::string path, long frame) {
    screenshotPath = std::move(path);
    screenshotFrame = frame < 1 ? 1 : frame;
}

void WindowDriver::Render() {
    renderer->RenderFrame();
    ++drawn;
    if (!screenshotPath.empty() && drawn == screenshotFrame) {
        saved = window->SaveScreenshot(screenshotPath, &failure);
        if (saved) {
            Log::Info("Screenshot saved to " + screenshotPath);
        } else {
            Log::Error("Screenshot failed: " + failure);
        }
        Platform::Quit();
    }
    window->Present();
}

void WindowDriver::EndFrame() {
    window->PumpEvents();
}

long RunWindowed(Loop& loop, Window& window, std::optional<long> frames) {
    window.PumpEvents();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long ran = 0;
    while (!loop.QuitRequested() && (!frames || ran < *frames)) {
        Uint64 start = SDL_GetPerformanceCounter();
        float seconds = static_cast<float>(static_cast<double>(start - last) / frequency);
        last = start;
        // The first frame has no time behind it; take one frame's worth.
        const int rate = Platform::Values().targetFrameRate;
        if (ran == 0) {
            seconds = rate > 0 ? 1.0f / static_cast<float>(rate) : 1.0f / 60.0f;
        }
        // A window in the background is a paused application; back in front, it resumes.
        loop.SetPaused(window.InBackground());
        loop.Frame(seconds);
        ++ran;
        if (rate > 0) {
            double budget = 1.0 / rate;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
            if (spent < budget) {
                SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
            }
        }
    }
    return ran;
}

}  // namespace engine
