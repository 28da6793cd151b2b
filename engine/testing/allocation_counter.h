#pragma once

// Counts heap allocations made while a counter is open, for tests that a steady frame allocates nothing. It hooks
// the sanitizer's allocator, so it counts only in sanitized builds (the debug preset); elsewhere Available() is
// false and a test should skip.

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TUNDRIX_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TUNDRIX_ALLOCATION_HOOKS 1
#endif
#endif

#if defined(TUNDRIX_ALLOCATION_HOOKS)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace engine::testing {

class AllocationCounter {
public:
    AllocationCounter() {
        Install();
        Counting().store(true);
        Count().store(0);
    }
    ~AllocationCounter() { Counting().store(false); }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations since the counter opened (or since Reset).
    long Allocations() const { return Count().load(); }
    void Reset() { Count().store(0); }

    static bool Available() {
#if defined(TUNDRIX_ALLOCATION_HOOKS)
        return true;
#else
        return false;
#endif
    }

private:
    static std::atomic<bool>& Counting() {
        static std::atomic<bool> counting{false};
        return counting;
    }
    static std::atomic<long>& Count() {
        static std::atomic<long> count{0};
        return count;
    }
    static void OnMalloc(const volatile void*, size_t) {
        if (Counting().load(std::memory_order_relaxed)) {
            Count().fetch_add(1, std::memory_order_relaxed);
        }
    }
    static void OnFree(const volatile void*) {}
    static void Install() {
#if defined(TUNDRIX_ALLOCATION_HOOKS)
        // The sanitizer keeps a handful of hook slots and cannot remove one, so the hooks go in once per program.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
        (void)installed;
#endif
    }
};

}  // namespace engine::testing
