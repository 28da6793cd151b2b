#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Functions the program runs once at start-up: before the first scene loads, or after the scene's components have
// woken and before they start. Each runs in the order it was registered.
class StartupHooks {
public:
    using Hook = std::function<void()>;

    static void RegisterBeforeSceneLoad(std::string name, Hook hook);
    static void RegisterAfterSceneLoad(std::string name, Hook hook);
    static void RunBeforeSceneLoad();
    static void RunAfterSceneLoad();
    static void Clear();
};

}  // namespace engine
