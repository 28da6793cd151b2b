#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::RemoteConfig {

// Reads the remote-configuration service's current value of a key as one type. A text that is not of that type
// reads as none, with a warning that names the key and the text.
class RemoteConfigReader {
public:
    static std::optional<bool> Bool(const std::string& key);
    static std::optional<double> Double(const std::string& key);
    static std::optional<int64_t> Long(const std::string& key);
    static std::string String(const std::string& key);
};

}  // namespace Corvane::RemoteConfig
