#pragma once

#include <string>
#include <vector>

namespace sdk {

// The social network's ad settings class; a desktop records each call in the call log.
class FacebookAdSettings {
  public:
    static void SetDataProcessingOptions(const std::vector<std::string>& options);
    static void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state);
};

}  // namespace sdk
