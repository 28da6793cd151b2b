#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Corvane::RemoteConfig {

// A default value as the remote-configuration service keeps it.
using DefaultValue = std::variant<bool, double, int64_t, std::string>;
using Defaults = std::map<std::string, DefaultValue>;

// Ties one member of a component to a remote-configuration key: the member's value at registration is the key's
// default, and each activation writes the key's value into the member.
class RemoteConfigBinding {
public:
    virtual ~RemoteConfigBinding() = default;
    // Writes the key's current value into the member; a value that cannot be read as the member's type leaves
    // the member as it is.
    virtual void UpdateValue() = 0;
    // Adds the key and its default to defaults, on the first call only.
    virtual void RegisterSelfWith(Defaults& defaults) = 0;
    virtual const std::string& Key() const = 0;
    // "RemoteConfigBinding(Name:{key}, DefaultValue:{default})".
    virtual std::string ToString() const = 0;
};

// A binding whose values are of the service's type T: bool, double, 64-bit integer or text.
template <typename T>
class TypedRemoteConfigBinding : public RemoteConfigBinding {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, double> || std::is_same_v<T, int64_t> ||
                      std::is_same_v<T, std::string>,
                  "the remote-configuration service keeps bools, doubles, 64-bit integers and texts");

public:
    // Reads the key's current value as T; none when the service's text is not a T.
    using Getter = std::function<std::optional<T>(const std::string& key)>;
    using Setter = std::function<void(const T&)>;

    // Stores the four and writes the default through the setter at once, so the member holds its default in the
    // binding's type (a float member passes through double and back).
    TypedRemoteConfigBinding(std::string key, T defaultValue, Getter getter, Setter setter)
        : key(std::move(key)), defaultValue(std::move(defaultValue)), getter(std::move(getter)), setter(std::move(setter)) {
        this->setter(this->defaultValue);
    }

    void UpdateValue() override {
        if (auto value = getter(key)) {
            setter(*value);
        }
    }

    void RegisterSelfWith(Defaults& defaults) override {
        if (hasRegistered) {
            return;
        }
        defaults[key] = defaultValue;
        hasRegistered = true;
    }

    const std::string& Key() const override { return key; }
    const T& DefaultValue() const { return defaultValue; }
    bool HasRegistered() const { return hasRegistered; }
    std::string ToString() const override;

private:
    std::string key;
    T defaultValue;
    Getter getter;
    Setter setter;
    bool hasRegistered = false;
};

using RemoteConfigBindingBool = TypedRemoteConfigBinding<bool>;
using RemoteConfigBindingDouble = TypedRemoteConfigBinding<double>;
using RemoteConfigBindingLong = TypedRemoteConfigBinding<int64_t>;
using RemoteConfigBindingString = TypedRemoteConfigBinding<std::string>;

// The text form of a default, as the bindings and the log show it.
std::string DefaultValueText(const DefaultValue& value);

template <typename T>
std::string TypedRemoteConfigBinding<T>::ToString() const {
    return "RemoteConfigBinding(Name:" + key + ", DefaultValue:" + DefaultValueText(defaultValue) + ")";
}

}  // namespace Corvane::RemoteConfig
