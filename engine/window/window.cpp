#include "engine/window/window.h"

#include <SDL2/SDL.h>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/render/gl_backend.h"
#include "engine/render/image_file.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {
namespace {
// The OpenGL driver keeps pointers to its allocations in its own globals. When it is unloaded at exit, the leak
// checker of sanitizer builds can no longer see those globals and reports the allocations as leaks; keeping every
// library loaded so far in memory until the process ends avoids the false report.
void KeepDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0]) {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error)
            *error = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("cannot start the video system: ") + SDL_GetError());
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    std::unique_ptr<Window> w(new Window());
    w->driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Smoothed edges where the display offers them. Not on the offscreen driver of tests and screenshots, whose
    // software renderer leaks its multisampled buffers and whose pictures stay the same without them.
    const bool offscreen = w->driver == "offscreen";
    for (int samples : {4, 0}) {
        if (offscreen && samples > 0) {
            continue;
        }
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(options.width, 1), std::max(options.height, 1), flags);
        if (!w->window) {
            continue;
        }
        w->context = SDL_GL_CreateContext(w->window);
        if (w->context) {
            break;
        }
        SDL_DestroyWindow(w->window);
        w->window = nullptr;
    }
    if (!w->window || !w->context) {
        std::string why = std::string("cannot open a window with an OpenGL 3.3 context: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    KeepDriverLoaded();
    SDL_GL_SetSwapInterval(0);  // the frame pacing is ours
    w->gl = std::make_unique<GlBackend>();
    if (!w->gl->ok()) {
        return fail("the OpenGL renderer cannot start: " + w->gl->error());
    }
    SDL_StartTextInput();
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 1.0f) {
        Platform::Values().dpi = dpi;
    }
    // The platform the game believes it runs on stays as configured: windowed and headless runs are the same build.
    w->UpdateScreenSize();
    Log::Info("Window open: " + std::to_string(w->windowW) + "x" + std::to_string(w->windowH) + " (" + w->driver + ")");
    return w;
}

Window::~Window() {
    gl.reset();
    if (context) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    }
    if (window) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::UpdateScreenSize() {
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
    windowW = std::max(windowW, 1);
    windowH = std::max(windowH, 1);
    drawableW = std::max(drawableW, 1);
    drawableH = std::max(drawableH, 1);
    gl->SetDrawableSize(drawableW, drawableH);
    PlatformValues& p = Platform::Values();
    // The game may ask for a lower rendering resolution (battery saver); the frame is then stretched to the window.
    int width = p.resolutionWidth > 0 ? p.resolutionWidth : drawableW;
    int height = p.resolutionHeight > 0 ? p.resolutionHeight : drawableH;
    p.screenWidth = width;
    p.screenHeight = height;
    p.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    p.deviceOrientation = width > height ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
}

float Window::ToScreenX(int windowX) const {
    return (static_cast<float>(windowX) + 0.5f) * static_cast<float>(Platform::Values().screenWidth) /
           static_cast<float>(windowW);
}

float Window::ToScreenY(int windowY) const {
    // Window rows run down from the top; the game's y runs up from the bottom.
    float h = static_cast<float>(Platform::Values().screenHeight);
    return h - (static_cast<float>(windowY) + 0.5f) * h / static_cast<float>(windowH);
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Platform::Quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    Platform::Quit();
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UpdateScreenSize();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    focused = false;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    focused = true;
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    minimized = true;
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    minimized = false;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    pointerDown = true;
                    Input::FeedPointerDown({ToScreenX(e.button.x), ToScreenY(e.button.y)});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && pointerDown) {
                    pointerDown = false;
                    Input::FeedPointerUp({ToScreenX(e.button.x), ToScreenY(e.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                Input::FeedPointerMove({ToScreenX(e.motion.x), ToScreenY(e.motion.y)});
                break;
            case SDL_TEXTINPUT:
                Input::FeedText(e.text.text);
                break;
            case SDL_KEYDOWN:
                switch (e.key.keysym.sym) {
                    case SDLK_BACKSPACE:
                        Input::FeedBackspace();
                        break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        Input::FeedReturn();
                        break;
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK:
                        Input::FeedBackKey();
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    // The resolution the game asks for may have changed during the frame.
    const PlatformValues& p = Platform::Values();
    int wantW = p.resolutionWidth > 0 ? p.resolutionWidth : drawableW;
    int wantH = p.resolutionHeight > 0 ? p.resolutionHeight : drawableH;
    if (wantW != p.screenWidth || wantH != p.screenHeight) {
        UpdateScreenSize();
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(window);
}

bool Window::SaveScreenshot(const std::string& path, std::string* error) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!gl->ReadPixels(rgba, w, h)) {
        if (error)
            *error = "cannot read the frame back";
        return false;
    }
    return ImageFile::WritePng(path, rgba, w, h, error);
}

}  // namespace engine
