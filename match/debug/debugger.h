#pragma once

#include <string>
#include <string_view>

#include "framework/core/singleton_behaviour.h"

namespace Tundrix {

// Holds the last debug message a developer handed it, for a watch in the debugger or a text bound to it.
class Debugger : public SingletonBehaviour<Debugger> {
  public:
    std::string message;

    void Log(std::string_view text) { message = text; }
};

}  // namespace Tundrix
