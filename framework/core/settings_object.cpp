#include "framework/core/settings_object.h"

namespace Corvane {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void SettingsObjects::RegisterReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void SettingsObjects::ResetAll() {
    auto resets = std::move(Resets());
    Resets().clear();
    for (auto& reset : resets) {
        reset();
    }
}

}  // namespace Corvane
