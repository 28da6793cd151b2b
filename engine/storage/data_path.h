#pragma once

#include <string>

namespace engine {

// The persistent data directory: where the preference store and every object file live.
class DataDirectory {
public:
    static const std::string& Path();
    static void SetPath(std::string path);
    // The default: $XDG_DATA_HOME/tundrix, else ~/.local/share/tundrix.
    static std::string DefaultPath();
    // Creates the directory (and parents) and checks it can be written; false with a reason otherwise.
    static bool Prepare(const std::string& path, std::string* error);
};

}  // namespace engine
