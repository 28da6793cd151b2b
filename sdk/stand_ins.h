#pragma once

#include <cstdint>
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

    // Grows with every call a stand-in records and every answer it delivers, on any thread: a frame in which it
    // grew had an SDK event (an ad loaded, revenue paid, an event logged), as a spawn is an event of the scene.
    static uint64_t Activity();
    static void NoteActivity();
};

}  // namespace sdk
