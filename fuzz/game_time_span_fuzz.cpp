// Reads arbitrary bytes as an authored or remote time span text. Whatever the bytes, parsing must not crash or
// trip a sanitizer, a refused text must leave Zero, and an accepted one must be usable everywhere.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/core/game_time_span.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GameTimeSpan span(GameTimeSpan::TimeUnit::Days, 1);
    if (!GameTimeSpan::TryParse(text, span)) {
        if (span.Unit() != GameTimeSpan::TimeUnit::Seconds || span.Value() != 0.0f) {
            std::abort();
        }
        return 0;
    }
    if (!std::isfinite(span.Value()) || static_cast<int32_t>(span.Unit()) < 0 ||
        static_cast<int32_t>(span.Unit()) > 5) {
        std::abort();
    }
    // An accepted span goes through everything its users do with one.
    const engine::TimeSpan asSpan = span.ToTimeSpan();
    (void)span.ToTotalSeconds();
    (void)span.CompareTo(GameTimeSpan::OneYear);
    (void)span.GetHashCode();
    const std::string shown = span.ToString();
    if (shown.empty()) {
        std::abort();
    }
    GameTimeSpan proper = span;
    proper.ConvertToProperTimeUnit();
    if (span.Value() != 0.0f && asSpan != engine::TimeSpan::Zero && proper.ToTimeSpan() == engine::TimeSpan::Zero) {
        std::abort();
    }
    return 0;
}
