#include "engine/core/startup_hooks.h"

#include <exception>

#include "engine/log/log.h"

namespace engine {
namespace {

struct Named {
    std::string name;
    StartupHooks::Hook hook;
};

std::vector<Named>& Before() {
    static std::vector<Named> hooks;
    return hooks;
}

std::vector<Named>& After() {
    static std::vector<Named> hooks;
    return hooks;
}

void RunAll(const std::vector<Named>& hooks) {
    for (const auto& h : hooks) {
        // A failing hook must not stop the program from starting.
        try {
            h.hook();
        } catch (const std::exception& e) {
            Log::Exception("Start-up hook " + h.name + " failed: " + e.what(), "in the start-up hook " + h.name);
        }
    }
}

}  // namespace

void StartupHooks::RegisterBeforeSceneLoad(std::string name, Hook hook) {
    Before().push_back({std::move(name), std::move(hook)});
}

void StartupHooks::RegisterAfterSceneLoad(std::string name, Hook hook) {
    After().push_back({std::move(name), std::move(hook)});
}

void StartupHooks::RunBeforeSceneLoad() { RunAll(Before()); }
void StartupHooks::RunAfterSceneLoad() { RunAll(After()); }

void StartupHooks::Clear() {
    Before().clear();
    After().clear();
}

}  // namespace engine
