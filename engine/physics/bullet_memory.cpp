#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

// Blocks of 32 bytes << class, a header included; larger requests go to the heap and back.
constexpr size_t kSmallestBlock = 32;
constexpr uint32_t kClasses = 16;  // up to 1 MiB
constexpr uint32_t kLarge = kClasses;

struct alignas(16) Header {
    uint32_t sizeClass;
};
static_assert(sizeof(Header) == 16);

struct FreeBlock {
    FreeBlock* next;
};

std::mutex mutex;
std::array<FreeBlock*, kClasses> freeLists{};

uint32_t ClassOf(size_t bytes) {
    uint32_t c = 0;
    while (c < kClasses && (kSmallestBlock << c) < bytes) {
        ++c;
    }
    return c;
}

void* Allocate(size_t size) {
    const size_t bytes = size + sizeof(Header);
    const uint32_t c = ClassOf(bytes);
    void* block = nullptr;
    if (c < kClasses) {
        std::lock_guard lock(mutex);
        if (FreeBlock* free = freeLists[c]) {
            freeLists[c] = free->next;
            block = free;
        }
    }
    if (!block) {
        block = std::malloc(c < kClasses ? kSmallestBlock << c : bytes);
        if (!block) {
            return nullptr;
        }
    }
    auto* header = static_cast<Header*>(block);
    header->sizeClass = c;
    return header + 1;
}

void Release(void* pointer) {
    if (!pointer) {
        return;
    }
    Header* header = static_cast<Header*>(pointer) - 1;
    const uint32_t c = header->sizeClass;
    if (c == kLarge) {
        std::free(header);
        return;
    }
    auto* block = reinterpret_cast<FreeBlock*>(header);
    std::lock_guard lock(mutex);
    block->next = freeLists[c];
    freeLists[c] = block;
}

}  // namespace

void BulletMemory::Install() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(Allocate, Release);
        return true;
    }();
    (void)installed;
}

}  // namespace engine
