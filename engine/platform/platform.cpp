#include "engine/platform/platform.h"

#include "engine/log/log.h"

namespace engine {

PlatformValues& Platform::Values() {
    static PlatformValues values;
    return values;
}

void Platform::Reset() { Values() = PlatformValues{}; }

void Platform::OpenURL(const std::string& url) {
    Log::Info("Open URL: " + url);
    Values().openedUrls.push_back(url);
}

void Platform::Quit() { Values().quitRequested = true; }

}  // namespace engine
