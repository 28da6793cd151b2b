#pragma once

#include <optional>
#include <string>

#include "engine/json/json.h"

namespace engine {

// JSON assets shipped in the resources folder: Resources::Load("Settings/AdManager") reads Settings/AdManager.json.
class Resources {
public:
    // The asset's JSON, or none when it is absent or unreadable (an unreadable one is logged as a warning).
    static std::optional<Json> Load(const std::string& path);
    static bool Exists(const std::string& path);
    // The resources folder: beside the program, else the source tree's.
    static const std::string& Root();
    static void SetRoot(std::string root);
};

}  // namespace engine
