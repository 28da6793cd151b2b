#pragma once

// Counts heap allocations made on the calling thread between Start and Stop; for tests that a steady frame
// allocates nothing. Sanitizer builds count through the sanitizer's allocation hooks; other builds through a
// replaced operator new (defined once, in allocation_counter_test.cpp).

#include <atomic>
#include <cstddef>

namespace engine::testing {

class AllocationCounter {
  public:
    static void Start();
    static long Stop();  // the allocations since Start

    // Called by the hooks.
    static void Note();
    static inline thread_local bool counting = false;
    static inline thread_local long count = 0;
};

}  // namespace engine::testing
