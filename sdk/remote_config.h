#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sdk/task.h"

namespace sdk {

// Where a remote-configuration value came from.
enum class ValueSource { Static, Default, Remote };

// One value as the remote-configuration SDK holds it: a text, read as each type on request.
// A text that is not of the asked type reads as none.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text(std::move(text)), source(source) {}

    std::optional<bool> AsBool() const;
    std::optional<int64_t> AsLong() const;
    std::optional<double> AsDouble() const;
    const std::string& AsString() const { return text; }
    ValueSource Source() const { return source; }

private:
    std::string text;
    ValueSource source = ValueSource::Static;
};

using DefaultValue = std::variant<bool, double, int64_t, std::string>;

// The remote-configuration SDK: defaults, a fetch with a cache expiration, activation, values and keys.
// The values a fetch brings, how long it takes, how it ends and which thread answers come from sdk.json.
class RemoteConfig {
public:
    static void SetDefaults(const std::map<std::string, DefaultValue>& defaults);
    // Asks for the remote values unless a fetch younger than cacheExpirationSeconds is cached.
    static void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done);
    // Makes the last fetched values the active ones; done gets whether anything was activated.
    static void ActivateAsync(std::function<void(TaskStatus, bool)> done);
    // The active value of the key, else its default, else an empty static value.
    static ConfigValue GetValue(std::string_view key);
    // Every key with a default or an active value, in order.
    static std::vector<std::string> Keys();
    static size_t FetchesAnswered();
};

}  // namespace sdk
