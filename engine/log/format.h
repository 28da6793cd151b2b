#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace engine {

// Composite formatting with numbered holes: Format("{0} of {1}", a, b). A hole without an argument stays as written.
namespace detail {
template <typename T>
std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<T, std::string_view>) {
        return std::string(std::string_view(value));
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}
std::string FormatIndexed(std::string_view pattern, const std::string* args, size_t count);
}  // namespace detail

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return detail::FormatIndexed(pattern, nullptr, 0);
    } else {
        const std::string texts[] = {detail::ToText(args)...};
        return detail::FormatIndexed(pattern, texts, sizeof...(Args));
    }
}

}  // namespace engine
