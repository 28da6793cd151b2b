#pragma once

#include "engine/core/game_object.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/random/random.h"

namespace Corvane {

// Score-group names, weighted random choice and its validation, and random picks from sequences.
// Every draw comes from the program's one seeded random source.
class EnumerableExtensions {
public:
    // The name of the group holding value, with groups ascending bounds: "{prev}~{bound}" for the first bound not
    // less than value (prev starts at 0), or "{last}~" beyond the last ("0~" without groups).
    // With 10, 20, 30, 40, 50: 5 and 10 give "0~10", 11 gives "10~20", 51 gives "50~".
    static std::string GetGroupName(std::span<const int> groups, int value);
    static std::string GetGroupName(std::span<const float> groups, float value);

    // An index drawn with probability proportional to its rate; a rate of 0 or less is never drawn.
    // -1 when there are no rates or they sum to 0 or less.
    static int GetRandomIndex(std::span<const float> rates);
    static int GetRandomIndex(std::span<const int> rates);

    // False, with an error in the log, when a rate is negative.
    static bool IsValidRates(std::span<const float> rates);
    static bool IsValidRates(std::span<const int> rates);

    // True when the bounds are non-negative, distinct and strictly ascending (checked in that order, the first
    // failure logged as an error); true for none.
    static bool IsValidGroups(std::span<const float> groups);
    static bool IsValidGroups(std::span<const int> groups);

    // An element at a uniformly random index. Throws std::invalid_argument for an empty sequence.
    template <std::ranges::forward_range Range>
    static std::ranges::range_value_t<Range> Sample(const Range& sequence) {
        const auto count = std::ranges::distance(sequence);
        if (count == 0) {
            throw std::invalid_argument("cannot sample an empty sequence");
        }
        return *std::ranges::next(std::ranges::begin(sequence), engine::Random::Range(0, static_cast<int>(count)));
    }

    // As Sample, or a default value for an empty sequence.
    template <std::ranges::forward_range Range>
    static std::ranges::range_value_t<Range> SampleOrDefault(const Range& sequence) {
        if (std::ranges::empty(sequence)) {
            return {};
        }
        return Sample(sequence);
    }

    // The elements ordered by a fresh random number each (drawn in the sequence's order; ties keep that order).
    template <std::ranges::forward_range Range>
    static std::vector<std::ranges::range_value_t<Range>> Shuffle(const Range& sequence) {
        using Value = std::ranges::range_value_t<Range>;
        std::vector<std::pair<float, Value>> keyed;
        for (const auto& element : sequence) {
            keyed.emplace_back(engine::Random::Value(), element);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Value> out;
        out.reserve(keyed.size());
        for (auto& entry : keyed) {
            out.push_back(std::move(entry.second));
        }
        return out;
    }

    // The objects that still exist (neither destroyed nor being destroyed).
    template <typename T>
        requires std::is_base_of_v<engine::Object, T>
    static std::vector<T*> AliveObjects(const std::vector<T*>& objects) {
        std::vector<T*> out;
        for (T* o : objects) {
            if (engine::IsAlive(o)) {
                out.push_back(o);
            }
        }
        return out;
    }

    // The components that still exist on objects that still exist.
    template <typename T>
        requires std::is_base_of_v<engine::Component, T>
    static std::vector<T*> Alives(const std::vector<T*>& components) {
        std::vector<T*> out;
        for (T* c : components) {
            if (engine::IsAlive(c) && engine::IsAlive(&c->gameObject())) {
                out.push_back(c);
            }
        }
        return out;
    }
};

}  // namespace Corvane
