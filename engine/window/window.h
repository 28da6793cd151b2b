#pragma once

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class GlBackend;

struct WindowOptions {
    int width = 540;  // portrait by default
    int height = 960;
    std::string title = "Tundrix.io";
    bool resizable = true;
};

// The desktop window: an SDL2 window with an OpenGL 3.3 core context and the backend that draws into it. The
// mouse stands for touch 0 (pixels from the lower-left corner), typed text and Escape (the back key) go to the
// input, the window's size to the platform values, and closing the window asks the program to quit. Losing the
// focus or being minimised puts it in the background, which the driver turns into the application's pause.
// With SDL_VIDEODRIVER=offscreen it runs without a display on Mesa's software renderer.
class Window {
  public:
    // The window, or none with the reason.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    GlBackend& backend() { return *gl; }
    // Reads every pending event and brings the screen size up to date.
    void PumpEvents();
    // Shows the frame drawn since the last call.
    void Present();
    int drawableWidth() const { return drawableW; }
    int drawableHeight() const { return drawableH; }
    // Saves what the window shows now (call after drawing, before Present) as a PNG file.
    bool SaveScreenshot(const std::string& path, std::string* error);
    const std::string& videoDriver() const { return driver; }
    // Whether the window has lost the focus or is minimised or hidden: the application then counts as paused.
    bool InBackground() const { return minimized || !focused; }

  private:
    Window() = default;
    void UpdateScreenSize();
    float ToScreenX(int windowX) const;
    float ToScreenY(int windowY) const;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::unique_ptr<GlBackend> gl;
    int drawableW = 1;
    int drawableH = 1;
    int windowW = 1;
    int windowH = 1;
    bool pointerDown = false;
    bool focused = true;
    bool minimized = false;
    std::string driver;
};

}  // namespace engine
