#pragma once

#include <string>
#include <vector>

namespace engine {

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

enum class RuntimePlatform { Android, IPhonePlayer, Desktop };

struct SafeArea {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// What the device tells the game about itself. The window driver writes the screen values; tests set any of them.
struct PlatformValues {
    int screenWidth = 540;
    int screenHeight = 960;
    float dpi = 96.0f;
    SafeArea safeArea{0, 0, 540, 960};
    int targetFrameRate = 60;
    // The rendering resolution the game asked for (0: the window's own size).
    int resolutionWidth = 0;
    int resolutionHeight = 0;
    std::string systemLanguage = "en";  // two-letter code
    DeviceOrientation deviceOrientation = DeviceOrientation::Portrait;
    bool autorotatePortrait = true;
    bool autorotatePortraitUpsideDown = false;
    bool autorotateLandscapeLeft = false;
    bool autorotateLandscapeRight = false;
    NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
    RuntimePlatform runtimePlatform = RuntimePlatform::Android;
    std::string applicationVersion = "1.0.0";
    // The application's store identifier (reverse domain) and its product name.
    std::string applicationIdentifier = "io.tundrix.game";
    std::string productName = "Tundrix.io";
    std::string operatingSystem = "Android OS 13 / API-33";
    std::string deviceModel = "Desktop";  // the maker and model, as the device names itself
    bool isDevelopmentBuild = false;
    bool quitRequested = false;
    std::vector<std::string> openedUrls;  // every URL the game asked to open, in order
};

class Platform {
public:
    static PlatformValues& Values();
    // Back to the defaults above; tests call it between cases.
    static void Reset();
    static void OpenURL(const std::string& url);
    // Asks the loop to end after the current frame.
    static void Quit();
};

}  // namespace engine
