#pragma once

#include <functional>
#include <string>

#include "sdk/task.h"

namespace sdk {

// The installation service: hands out this installation's token. The token is a secret of the installation:
// the stand-in never writes it to the call log, and nothing else may log or show it.
class Installations {
public:
    // done gets the status and, when completed, the token.
    static void GetTokenAsync(bool forceRefresh, std::function<void(TaskStatus, std::string)> done);
};

}  // namespace sdk
