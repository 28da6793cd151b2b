#pragma once

#include <thread>

namespace engine {

// The thread that runs the game: the one that first touched this (the program's start, in practice).
class MainThread {
public:
    static void MarkCurrent();
    static bool IsCurrent();
};

}  // namespace engine
