#pragma once

#include <cstdint>

namespace engine {

// The one seeded random source of the program. The same seed gives the same sequence on every machine.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();

    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    // Raw 64 bits.
    static uint64_t Next();
};

}  // namespace engine
