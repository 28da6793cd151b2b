#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/json/json.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/text/number_text.h"
#include "framework/storage/object_storage.h"

namespace Corvane::Storages {

// A named map from text keys to text values, saved as one enciphered file of the object storage (the store's name
// is the file name). Typed values are kept as their invariant text; records as their JSON. Main thread only.
class KeyValueStore {
public:
    // What Get<T> gives: the value for numbers, truth values and texts; an optional record for anything else.
    template <typename T>
    using Result = std::conditional_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>, T, std::optional<T>>;

    KeyValueStore(std::string key, ObjectStorage& storage);
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The store of that name, loaded from its file on first use and kept for the life of the process.
    // Throws std::invalid_argument when the name cannot be a file name.
    static KeyValueStore& Get(const std::string& name);

    template <typename T>
    void Set(const std::string& key, const T& value) {
        Put(key, TextOf(value));
    }

    // T's default (0, false, empty text, none) when the key is absent; a text that does not parse is logged as an
    // error and gives the default too.
    template <typename T>
    Result<T> Get(const std::string& key) const;

    // The parsed value, or defaultValue when absent or not parseable (silently).
    int GetInt(const std::string& key, int defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    bool GetBool(const std::string& key, bool defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;

    bool HasKey(const std::string& key) const { return index.count(key) != 0; }
    // True when the key existed.
    bool Remove(const std::string& key);
    // The keys in the order they were first set.
    std::vector<std::string> Keys() const;

    // Writes the file when something changed. False (error logged, still marked changed) when it failed.
    bool Save();
    // Replaces the content with the file's; an unreadable file leaves it as it was.
    void Load();
    // Runs action and writes the file once for all its changes.
    void SetMultiKeysScope(const std::function<void()>& action);
    // Clears the content and deletes the file.
    void RemoveAll();

    bool AutoSave() const { return autoSave; }
    void SetAutoSave(bool value) { autoSave = value; }
    const std::string& Name() const { return key; }
    bool IsDirty() const { return isDirty; }

    // The stored form: {"keys":[...],"values":[...]}, index i of one paired with index i of the other.
    friend void to_json(engine::Json& j, const KeyValueStore& store);
    // Throws when the two lists are not lists of texts of the same length; the store is then unchanged.
    friend void from_json(const engine::Json& j, KeyValueStore& store);

private:
    template <typename T>
    static std::string TextOf(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, float>) {
            return engine::FormatFloat(value);
        } else if constexpr (std::is_same_v<T, double>) {
            return engine::FormatDouble(value);
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            return engine::FormatLong(static_cast<int64_t>(value));
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            return engine::FormatDouble(static_cast<double>(value));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            return engine::Json(value).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
        }
    }

    template <typename T>
    static constexpr const char* PrimitiveName() {
        if constexpr (std::is_same_v<T, char>)
            return "char";
        else if constexpr (std::is_same_v<T, signed char>)
            return "sbyte";
        else if constexpr (std::is_same_v<T, unsigned char>)
            return "byte";
        else if constexpr (std::is_same_v<T, short>)
            return "short";
        else if constexpr (std::is_same_v<T, unsigned short>)
            return "ushort";
        else if constexpr (std::is_same_v<T, unsigned int>)
            return "uint";
        else if constexpr (std::is_unsigned_v<T>)
            return "ulong";
        else
            return "long double";
    }

    const std::string* Find(const std::string& key) const;
    void Put(const std::string& key, std::string text);
    void ReplaceContent(std::vector<std::pair<std::string, std::string>> pairs);
    static void LogParseError(const std::string& key, const char* type);

    std::string key;
    ObjectStorage& storage;
    bool autoSave = true;
    bool isDirty = false;
    // The live content in the order keys were first set, and where each key sits in it.
    std::vector<std::pair<std::string, std::string>> keyValues;
    std::unordered_map<std::string, size_t> index;
};

template <typename T>
KeyValueStore::Result<T> KeyValueStore::Get(const std::string& key) const {
    const std::string* text = Find(key);
    if constexpr (std::is_same_v<T, std::string>) {
        return text ? *text : std::string();
    } else if constexpr (std::is_same_v<T, bool>) {
        bool value = false;
        if (text && !engine::TryParseBool(*text, value)) {
            LogParseError(key, "bool");
        }
        return value;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && (sizeof(T) == 4 || sizeof(T) == 8) &&
                         !std::is_same_v<T, char>) {
        if constexpr (sizeof(T) == 4) {
            int32_t value = 0;
            if (text && !engine::TryParseInt(*text, value)) {
                LogParseError(key, "int");
                value = 0;
            }
            return static_cast<T>(value);
        } else {
            int64_t value = 0;
            if (text && !engine::TryParseLong(*text, value)) {
                LogParseError(key, "long");
                value = 0;
            }
            return static_cast<T>(value);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        float value = 0;
        if (text && !engine::TryParseFloat(*text, value)) {
            LogParseError(key, "float");
            value = 0;
        }
        return value;
    } else if constexpr (std::is_same_v<T, double>) {
        double value = 0;
        if (text && !engine::TryParseDouble(*text, value)) {
            LogParseError(key, "double");
            value = 0;
        }
        return value;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!text) {
            return T{};
        }
        engine::Log::Error(std::string("Unsupported primitive type:") + PrimitiveName<T>());
        return T{};
    } else {
        if (!text) {
            return std::nullopt;
        }
        auto json = engine::ParseJson(*text);
        if (!json || !json->is_object()) {
            LogParseError(key, "JSON object");
            return std::nullopt;
        }
        T value{};
        from_json(*json, value);
        return value;
    }
}

}  // namespace Corvane::Storages
