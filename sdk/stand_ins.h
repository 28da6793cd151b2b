#pragma once

#include <functional>

namespace sdk {

// The stand-ins' shared state, as a test sees it.
class StandIns {
public:
    // Each stand-in registers how to forget its state.
    static void RegisterReset(std::function<void()> reset);
    // Stops the worker (dropping its pending answers), then forgets every stand-in's state, the test settings
    // and the open call log. Tests call it between cases.
    static void ResetAll();
};

}  // namespace sdk
