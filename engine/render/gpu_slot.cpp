#include "engine/render/gpu_slot.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace engine::gpu {
namespace {
uint64_t nextGeneration = 1;
// Few backends ever live at once (one window, or one per test); a short list is enough.
std::vector<std::pair<uint64_t, GpuReleaser*>>& Live() {
    static std::vector<std::pair<uint64_t, GpuReleaser*>> live;
    return live;
}
}  // namespace

uint64_t NewGeneration() {
    return nextGeneration++;
}

void Register(uint64_t generation, GpuReleaser* releaser) {
    Live().emplace_back(generation, releaser);
}

void Unregister(uint64_t generation) {
    auto& live = Live();
    for (size_t i = 0; i < live.size(); ++i) {
        if (live[i].first == generation) {
            live.erase(live.begin() + static_cast<long>(i));
            return;
        }
    }
}

void Release(GpuSlot& slot) {
    if (slot.generation != 0) {
        for (auto& [generation, releaser] : Live()) {
            if (generation == slot.generation) {
                releaser->ReleaseSlot(slot);
                break;
            }
        }
    }
    slot = GpuSlot{};
}

}  // namespace engine::gpu
