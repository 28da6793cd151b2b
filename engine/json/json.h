#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Objects keep their fields in the order they were declared.
using Json = nlohmann::ordered_json;

// Nesting deeper than this is refused when parsing text a user can edit.
inline constexpr int kMaxJsonDepth = 64;

// Parses text; none (with a reason in error) when it is not JSON or nests too deep.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

namespace detail {
template <typename J, typename T>
void ReadField(const J& j, const char* name, T& field) {
    auto it = j.find(name);
    if (it == j.end()) {
        return;  // a missing field keeps its value
    }
    try {
        T value{};
        it->get_to(value);
        field = std::move(value);
    } catch (const nlohmann::json::exception&) {
        // a field of another type keeps its value, as a missing one does
    }
}
}  // namespace detail

// Compact JSON of a value with declared fields.
template <typename T>
std::string ToJson(const T& value) {
    Json j = value;
    return j.dump();
}

// Fills the declared fields found in the text; false when the text is not a JSON object.
template <typename T>
bool FromJsonOverwrite(std::string_view text, T& value) {
    auto parsed = ParseJson(text);
    if (!parsed || !parsed->is_object()) {
        return false;
    }
    from_json(*parsed, value);
    return true;
}

}  // namespace engine

#define TUNDRIX_JSON_TO_FIELD(field) j[#field] = value.field;
#define TUNDRIX_JSON_FROM_FIELD(field) ::engine::detail::ReadField(j, #field, value.field);

// Declares the serialised fields of a type, in order: TUNDRIX_JSON_FIELDS(UserData, loginDays, lastLogin).
// A field missing from the text, or of another type, keeps the value it had.
#define TUNDRIX_JSON_FIELDS(Type, ...)                                                     \
    template <typename J>                                                                  \
    friend void to_json(J& j, const Type& value) {                                         \
        j = J::object();                                                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TUNDRIX_JSON_TO_FIELD, __VA_ARGS__))      \
    }                                                                                      \
    template <typename J>                                                                  \
    friend void from_json(const J& j, Type& value) {                                       \
        if (!j.is_object()) {                                                              \
            return;                                                                        \
        }                                                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TUNDRIX_JSON_FROM_FIELD, __VA_ARGS__))    \
    }
