#include "engine/ui/allocation_counter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its header is not shipped with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace engine::testing {

void AllocationCounter::Note() {
    if (counting) {
        ++count;
    }
}

#if defined(__SANITIZE_ADDRESS__)
namespace {
void OnMalloc(const volatile void*, size_t) {
    AllocationCounter::Note();
}
void OnFree(const volatile void*) {}
}  // namespace

void AllocationCounter::Start() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    (void)installed;
    count = 0;
    counting = true;
}
#else
void AllocationCounter::Start() {
    count = 0;
    counting = true;
}
#endif

long AllocationCounter::Stop() {
    counting = false;
    return count;
}

TEST(AllocationCounterTest, CountsTheAllocationsOfTheCallingThread) {
    AllocationCounter::Start();
    std::vector<int>* v = new std::vector<int>(100);
    long n = AllocationCounter::Stop();
    delete v;
    EXPECT_EQ(n, 2);
    AllocationCounter::Start();
    EXPECT_EQ(AllocationCounter::Stop(), 0);
}

}  // namespace engine::testing

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
    engine::testing::AllocationCounter::Note();
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
