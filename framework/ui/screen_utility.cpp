#include "framework/ui/screen_utility.h"

#include <regex>
#include <stdexcept>

#include "engine/log/log.h"
#include "sdk/android_display.h"

namespace Corvane {

ScreenUtility::ScreenFormat ScreenUtility::GetScreenFormat() {
    const auto& p = engine::Platform::Values();
    if (p.screenWidth < p.screenHeight) return ScreenFormat::Portrait;
    if (p.screenWidth > p.screenHeight) return ScreenFormat::Landscape;
    return ScreenFormat::Square;
}

std::vector<int> PlatformUtility::GetOSVersion() {
    const std::string& description = engine::Platform::Values().operatingSystem;
    static const std::regex pattern(R"(([0-9]+\.){1}[0-9]+(\.[0-9]+)?)");
    std::smatch match;
    if (!std::regex_search(description, match, pattern)) {
        throw std::invalid_argument("Cannot extract OS version from string: " + description);
    }
    std::vector<int> parts;
    std::string text = match.str();
    size_t start = 0;
    while (start <= text.size()) {
        size_t dot = text.find('.', start);
        parts.push_back(std::stoi(text.substr(start, dot - start)));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

bool PlatformUtility::IsTargetPlatform(engine::RuntimePlatform platform) {
    return EditorExtensions::GetApplicationPlatform() == platform;
}

namespace {

std::optional<std::vector<int>> ReadVersion(const std::string& text) {
    static const std::regex whole(R"([0-9]+(\.[0-9]+){0,3})");
    if (!std::regex_match(text, whole)) {
        return std::nullopt;
    }
    std::vector<int> parts;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        parts.push_back(std::stoi(text.substr(start, dot - start)));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

// Missing trailing numbers count as 0, as version comparison does.
bool AtLeast(const std::vector<int>& have, const std::vector<int>& want) {
    size_t n = std::max(have.size(), want.size());
    for (size_t i = 0; i < n; ++i) {
        int a = i < have.size() ? have[i] : 0;
        int b = i < want.size() ? want[i] : 0;
        if (a != b) return a > b;
    }
    return true;
}

}  // namespace

bool PlatformUtility::IsSameVersionOrHigher(engine::RuntimePlatform platform, const std::vector<int>& version) {
    if (!IsTargetPlatform(platform)) {
        return false;
    }
    try {
        return AtLeast(GetOSVersion(), version);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return false;
    }
}

bool PlatformUtility::IsSameVersionOrHigher(engine::RuntimePlatform platform, const std::string& version) {
    if (!IsTargetPlatform(platform)) {
        return false;
    }
    auto wanted = ReadVersion(version);
    if (!wanted) {
        engine::Log::Error("Cannot read the version " + version);
        return false;
    }
    return IsSameVersionOrHigher(platform, *wanted);
}

}  // namespace Corvane

namespace Corvane::UI {
namespace {

struct Metrics {
    bool inited = false;
    float density = 1;
    int heightPixel = 0;
    int widthPixels = 0;
};

Metrics& Read() {
    static Metrics m;
    if (!m.inited) {
        const auto& p = engine::Platform::Values();
        if (p.runtimePlatform == engine::RuntimePlatform::Android) {
            auto device = sdk::AndroidDisplayMetrics::Get();
            m.density = device.density;
            m.heightPixel = device.heightPixels;
            m.widthPixels = device.widthPixels;
        } else {
            m.density = p.dpi > 0 ? p.dpi / 160.0f : 1.0f;
            m.heightPixel = p.screenHeight;
            m.widthPixels = p.screenWidth;
        }
        m.inited = true;
    }
    return m;
}

}  // namespace

float DisplayMetricsUtil::Density() { return Read().density; }
int DisplayMetricsUtil::HeightPixel() { return Read().heightPixel; }
int DisplayMetricsUtil::WidthPixels() { return Read().widthPixels; }
void DisplayMetricsUtil::ResetForTests() { Read() = Metrics{}; }

}  // namespace Corvane::UI
