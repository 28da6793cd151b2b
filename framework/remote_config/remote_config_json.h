#pragma once

#include <string>

namespace Corvane::RemoteConfig {

// Base of records carried as JSON in one remote key: what was read and from which key.
struct RemoteConfigJson {
    std::string Json;
    std::string ConfigKey;
};

}  // namespace Corvane::RemoteConfig
