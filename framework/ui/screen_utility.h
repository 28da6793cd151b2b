#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace Corvane {

// The screen's format from its pixel size.
class ScreenUtility {
public:
    enum class ScreenFormat { Portrait = 0, Square = 1, Landscape = 2 };

    static ScreenFormat GetScreenFormat();
    static bool IsPortrait() { return GetScreenFormat() == ScreenFormat::Portrait; }
    static bool IsLandscape() { return GetScreenFormat() == ScreenFormat::Landscape; }
    static bool IsSquare() { return GetScreenFormat() == ScreenFormat::Square; }
};

// The operating system's version and the running platform.
class PlatformUtility {
public:
    // The version in the operating-system description ("Android OS 13.1 / API-33" gives 13.1); throws
    // std::invalid_argument "Cannot extract OS version from string: ..." when there is none.
    static std::vector<int> GetOSVersion();
    static bool IsTargetPlatform(engine::RuntimePlatform platform);
    // False on another platform; otherwise whether the OS version is at least the given one. A version that cannot
    // be read is logged and gives false.
    static bool IsSameVersionOrHigher(engine::RuntimePlatform platform, const std::string& version);
    static bool IsSameVersionOrHigher(engine::RuntimePlatform platform, const std::vector<int>& version);
};

class EditorExtensions {
public:
    static engine::RuntimePlatform GetApplicationPlatform() { return engine::Platform::Values().runtimePlatform; }
};

}  // namespace Corvane

namespace Corvane::UI {

// The display metrics, read once per process: from the device's window manager on a phone, else from the screen.
class DisplayMetricsUtil {
public:
    static constexpr float Diff = 0.5f;

    static float Density();
    static int HeightPixel();
    static int WidthPixels();
    static float DpToPx(float dp) { return dp * Density() + Diff; }
    static float PxToDp(float px) { return (px + Diff) / Density(); }
    // Forgets the metrics read; tests call it between cases.
    static void ResetForTests();
};

}  // namespace Corvane::UI
