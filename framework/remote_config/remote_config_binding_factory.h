#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "framework/remote_config/remote_config_binding.h"
#include "framework/remote_config/remote_config_reader.h"

namespace Corvane::RemoteConfig {

// The member types a remote-configuration key can be bound to. Any other type is refused where the table that
// binds it is compiled, so a registration can never stop half-way.
template <typename M>
concept RemoteConfigurableType = std::is_same_v<M, bool> || std::is_same_v<M, float> || std::is_same_v<M, double> ||
                                 std::is_same_v<M, int32_t> || std::is_same_v<M, int64_t> ||
                                 std::is_same_v<M, std::string>;

// One row of a component's table: a key and a field.
template <typename C, typename M>
struct RemoteConfigField {
    std::string_view key;
    M C::*member;
};

// One row of a component's table: a key and a property's read and write operations.
template <typename C, typename M>
struct RemoteConfigProperty {
    std::string_view key;
    M (C::*get)() const;
    void (C::*set)(M);
};

template <typename M>
constexpr void RefuseUnsupported() {
    static_assert(RemoteConfigurableType<M>,
                  "RemoteConfigBinding currently doesn't support this member type: bind a bool, float, double, "
                  "int32_t, int64_t or std::string");
}

// A row binding a field to key.
template <typename C, typename M>
constexpr RemoteConfigField<C, M> Bind(std::string_view key, M C::*member) {
    RefuseUnsupported<M>();
    return {key, member};
}

// A row binding a property (its getter and setter) to key.
template <typename C, typename M>
constexpr RemoteConfigProperty<C, M> Bind(std::string_view key, M (C::*get)() const, void (C::*set)(M)) {
    RefuseUnsupported<M>();
    return {key, get, set};
}

// A row binding a field to the key spelled as the field's own name, letter case included.
#define TUNDRIX_REMOTE_CONFIG_MEMBER(Class, member) ::Corvane::RemoteConfig::Bind(#member, &Class::member)

// Builds the binding of one member: the member's current value is the default, read back and written in the
// service's type for that member (float and double as double, int and int64_t as 64-bit integers).
class RemoteConfigBindingFactory {
public:
    template <typename C, typename M>
    static std::unique_ptr<RemoteConfigBinding> Create(std::string key, C& component, M C::*member) {
        RefuseUnsupported<M>();
        auto target = Target(component);
        return Make<M>(
            std::move(key), component.*member, [target, member](const M& value) {
                if (C* live = Live(target)) live->*member = value;
            });
    }

    template <typename C, typename M>
    static std::unique_ptr<RemoteConfigBinding> Create(std::string key, C& component, M (C::*get)() const,
                                                       void (C::*set)(M)) {
        RefuseUnsupported<M>();
        auto target = Target(component);
        return Make<M>(std::move(key), (component.*get)(), [target, set](const M& value) {
            if (C* live = Live(target)) (live->*set)(value);
        });
    }

    template <typename C, typename M>
    static std::unique_ptr<RemoteConfigBinding> Create(C& component, const RemoteConfigField<C, M>& row) {
        return Create(std::string(row.key), component, row.member);
    }

    template <typename C, typename M>
    static std::unique_ptr<RemoteConfigBinding> Create(C& component, const RemoteConfigProperty<C, M>& row) {
        return Create(std::string(row.key), component, row.get, row.set);
    }

    // One binding per row of a table, in table order.
    template <typename C, typename... Rows>
    static std::vector<std::unique_ptr<RemoteConfigBinding>> CreateAll(C& component, const std::tuple<Rows...>& table) {
        std::vector<std::unique_ptr<RemoteConfigBinding>> bindings;
        bindings.reserve(sizeof...(Rows));
        std::apply([&](const auto&... row) { (bindings.push_back(Create(component, row)), ...); }, table);
        return bindings;
    }

private:
    // A component is written only while it lives; anything else is taken to outlive its bindings.
    template <typename C>
    static auto Target(C& component) {
        if constexpr (std::is_base_of_v<engine::Object, C>) {
            return engine::Ref<C>(&component);
        } else {
            return &component;
        }
    }
    template <typename C>
    static C* Live(const engine::Ref<C>& target) {
        return target.Get();
    }
    template <typename C>
    static C* Live(C* target) {
        return target;
    }

    // The type tests run in the order bool, float, double, int, long, text; the first match decides.
    template <typename M, typename Write>
    static std::unique_ptr<RemoteConfigBinding> Make(std::string key, const M& current, Write write) {
        if constexpr (std::is_same_v<M, bool>) {
            return std::make_unique<RemoteConfigBindingBool>(std::move(key), current, &RemoteConfigReader::Bool,
                                                            [write](const bool& v) { write(v); });
        } else if constexpr (std::is_same_v<M, float>) {
            return std::make_unique<RemoteConfigBindingDouble>(std::move(key), static_cast<double>(current),
                                                              &RemoteConfigReader::Double,
                                                              [write](const double& v) { write(NarrowToFloat(v)); });
        } else if constexpr (std::is_same_v<M, double>) {
            return std::make_unique<RemoteConfigBindingDouble>(std::move(key), current, &RemoteConfigReader::Double,
                                                              [write](const double& v) { write(v); });
        } else if constexpr (std::is_same_v<M, int32_t>) {
            return std::make_unique<RemoteConfigBindingLong>(std::move(key), static_cast<int64_t>(current),
                                                            &RemoteConfigReader::Long,
                                                            [write](const int64_t& v) { write(LowBits(v)); });
        } else if constexpr (std::is_same_v<M, int64_t>) {
            return std::make_unique<RemoteConfigBindingLong>(std::move(key), current, &RemoteConfigReader::Long,
                                                            [write](const int64_t& v) { write(v); });
        } else {
            return std::make_unique<RemoteConfigBindingString>(std::move(key), current, &RemoteConfigReader::String,
                                                              [write](const std::string& v) { write(v); });
        }
    }

    // An int keeps the low 32 bits of the service's 64-bit integer: 4,294,967,297 becomes 1.
    static int32_t LowBits(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

    // Beyond the float range the value becomes an infinity of its sign, as a narrowing conversion does.
    static float NarrowToFloat(double value) {
        constexpr double max = std::numeric_limits<float>::max();
        if (value > max) return std::numeric_limits<float>::infinity();
        if (value < -max) return -std::numeric_limits<float>::infinity();
        return static_cast<float>(value);
    }
};

// What the remote-configuration manager asks of a component it finds in a scene: the bindings of its table.
class IRemoteConfigurable {
public:
    virtual ~IRemoteConfigurable() = default;
    virtual std::vector<std::unique_ptr<RemoteConfigBinding>> CreateRemoteConfigBindings() = 0;
};

// Makes a component remote-configurable. C declares its one table of bound members:
//     static auto RemoteConfigValues() {
//         return std::tuple{Bind("time_of_one_play_new", &C::timeOfOnePlayNew),
//                           TUNDRIX_REMOTE_CONFIG_MEMBER(C, enableLevelSetting)};
//     }
template <typename C>
class RemoteConfigurable : public IRemoteConfigurable {
public:
    std::vector<std::unique_ptr<RemoteConfigBinding>> CreateRemoteConfigBindings() override {
        return RemoteConfigBindingFactory::CreateAll(static_cast<C&>(*this), C::RemoteConfigValues());
    }
};

}  // namespace Corvane::RemoteConfig
