#include "engine/random/random.h"

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64: small, fast and identical everywhere, unlike std's distributions.
struct State {
    uint64_t seed = 0x5eedULL;
    uint64_t s[4] = {};
    bool ready = false;
};

State& TheState() {
    static State state;
    return state;
}

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void Reseed(State& st, uint64_t seed) {
    st.seed = seed;
    uint64_t x = seed;
    for (auto& v : st.s) {
        v = SplitMix(x);
    }
    st.ready = true;
}

}  // namespace

void Random::InitState(uint64_t seed) { Reseed(TheState(), seed); }

uint64_t Random::Seed() { return TheState().seed; }

uint64_t Random::Next() {
    State& st = TheState();
    if (!st.ready) {
        Reseed(st, st.seed);
    }
    uint64_t* s = st.s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1, so both ends are reachable.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
