#include "framework/remote_config/remote_config_reader.h"

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "sdk/remote_config.h"

namespace Corvane::RemoteConfig {
namespace {

template <typename T>
std::optional<T> Checked(const std::string& key, const sdk::ConfigValue& value, std::optional<T> read, const char* kind) {
    if (!read) {
        engine::Log::Warning(engine::Format("RemoteConfig: the value \"{0}\" of {1} is not {2}; it is not used",
                                            value.AsString(), key, kind));
    }
    return read;
}

}  // namespace

std::optional<bool> RemoteConfigReader::Bool(const std::string& key) {
    auto value = sdk::RemoteConfig::GetValue(key);
    return Checked(key, value, value.AsBool(), "a truth value");
}

std::optional<double> RemoteConfigReader::Double(const std::string& key) {
    auto value = sdk::RemoteConfig::GetValue(key);
    return Checked(key, value, value.AsDouble(), "a number");
}

std::optional<int64_t> RemoteConfigReader::Long(const std::string& key) {
    auto value = sdk::RemoteConfig::GetValue(key);
    return Checked(key, value, value.AsLong(), "a whole number");
}

std::string RemoteConfigReader::String(const std::string& key) { return sdk::RemoteConfig::GetValue(key).AsString(); }

}  // namespace Corvane::RemoteConfig
