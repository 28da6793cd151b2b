#pragma once

#include <cstdint>

namespace engine {

// What a drawing backend keeps on a resource (mesh, texture) it has uploaded. The generation names the backend
// that filled the slot, so a slot filled by a backend that has since gone reads as empty.
struct GpuSlot {
    enum class Kind : uint8_t { None, Mesh, Texture, RenderTarget };
    uint64_t generation = 0;
    Kind kind = Kind::None;
    uint64_t version = 0;  // the resource's version at the last upload
    uint32_t handles[4] = {0, 0, 0, 0};
    int width = 0;
    int height = 0;
};

// A backend that can free what it keeps in slots; registered while it lives.
class GpuReleaser {
  public:
    virtual ~GpuReleaser() = default;
    virtual void ReleaseSlot(GpuSlot& slot) = 0;
};

namespace gpu {
uint64_t NewGeneration();
void Register(uint64_t generation, GpuReleaser* releaser);
void Unregister(uint64_t generation);
// Frees a slot through the backend that filled it, when that backend still lives; then empties it.
void Release(GpuSlot& slot);
}  // namespace gpu

}  // namespace engine
