#include "framework/collections/enumerable_extensions.h"

#include <cmath>
#include <cstdint>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/text/number_text.h"

namespace Corvane {
namespace {

constexpr const char* kNegativeValue = "配列の中に負の値が存在します。";
constexpr const char* kRepeatedValue = "配列の中に同じ値が複数存在します。";
constexpr const char* kNotAscending = "配列が昇順にソートされていません。";

std::string Text(int value) { return std::to_string(value); }
std::string Text(float value) { return engine::FormatFloat(value); }

template <typename T>
std::string GroupName(std::span<const T> groups, T value) {
    T previous = 0;
    for (const T bound : groups) {
        if (!(bound < value)) {
            return engine::Format("{0}~{1}", Text(previous), Text(bound));
        }
        previous = bound;
    }
    return engine::Format("{0}~", Text(previous));
}

template <typename T>
bool RatesValid(std::span<const T> rates) {
    for (const T rate : rates) {
        if (rate < 0) {
            engine::Log::Error(kNegativeValue);
            return false;
        }
    }
    return true;
}

template <typename T>
bool GroupsValid(std::span<const T> groups) {
    for (const T bound : groups) {
        if (bound < 0) {
            engine::Log::Error(kNegativeValue);
            return false;
        }
    }
    // Group lists are short; a pairwise look finds repeats anywhere, not only side by side.
    for (size_t i = 0; i < groups.size(); ++i) {
        for (size_t j = i + 1; j < groups.size(); ++j) {
            if (groups[i] == groups[j]) {
                engine::Log::Error(kRepeatedValue);
                return false;
            }
        }
    }
    for (size_t i = 1; i < groups.size(); ++i) {
        if (!(groups[i - 1] < groups[i])) {
            engine::Log::Error(kNotAscending);
            return false;
        }
    }
    return true;
}

}  // namespace

std::string EnumerableExtensions::GetGroupName(std::span<const int> groups, int value) {
    return GroupName(groups, value);
}

std::string EnumerableExtensions::GetGroupName(std::span<const float> groups, float value) {
    return GroupName(groups, value);
}

int EnumerableExtensions::GetRandomIndex(std::span<const float> rates) {
    float total = 0;
    for (const float rate : rates) {
        total += std::max(0.0f, rate);
    }
    if (rates.empty() || !(total > 0)) {
        return -1;
    }
    const float v = total * engine::Random::Value();
    // The running sum adds the same positive rates in the same order as the total, so the last one reaches v.
    float sum = 0;
    for (size_t i = 0; i < rates.size(); ++i) {
        if (rates[i] > 0) {
            sum += rates[i];
            if (v <= sum) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

int EnumerableExtensions::GetRandomIndex(std::span<const int> rates) {
    // 64-bit sums: many large rates must not wrap around.
    int64_t total = 0;
    for (const int rate : rates) {
        total += std::max(0, rate);
    }
    if (rates.empty() || total <= 0) {
        return -1;
    }
    const double v = static_cast<double>(total) * engine::Random::Value();
    int64_t sum = 0;
    for (size_t i = 0; i < rates.size(); ++i) {
        if (rates[i] > 0) {
            sum += rates[i];
            if (v <= static_cast<double>(sum)) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

bool EnumerableExtensions::IsValidRates(std::span<const float> rates) { return RatesValid(rates); }
bool EnumerableExtensions::IsValidRates(std::span<const int> rates) { return RatesValid(rates); }
bool EnumerableExtensions::IsValidGroups(std::span<const float> groups) { return GroupsValid(groups); }
bool EnumerableExtensions::IsValidGroups(std::span<const int> groups) { return GroupsValid(groups); }

}  // namespace Corvane
