#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "services/analytics/event_key_validator.h"

namespace Corvane::Analytics {

// The declared value type of an event parameter.
enum class ParameterType { Bool, Int, Long, Float, Double, Text };

// One parameter value as it travels to the adapters, in its declared type.
using EventValue = std::variant<bool, int32_t, int64_t, float, double, std::string>;

template <typename T>
concept EventParameter = std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                         std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string>;

template <EventParameter T>
constexpr ParameterType ParameterTypeOf() {
    if constexpr (std::is_same_v<T, bool>) return ParameterType::Bool;
    else if constexpr (std::is_same_v<T, int32_t>) return ParameterType::Int;
    else if constexpr (std::is_same_v<T, int64_t>) return ParameterType::Long;
    else if constexpr (std::is_same_v<T, float>) return ParameterType::Float;
    else if constexpr (std::is_same_v<T, double>) return ParameterType::Double;
    else return ParameterType::Text;
}

std::string_view ParameterTypeName(ParameterType type);

// An analytics event's name with its parameters' names and types, cleaned by the naming rules when built.
// Keys have no equality: two keys are the same only when they are the same object.
class IEventKey {
public:
    virtual ~IEventKey() = default;
    virtual const std::string& EventName() const = 0;
    virtual int ParameterCount() const = 0;
    virtual std::span<const std::string> ParameterNames() const = 0;
    virtual std::span<const ParameterType> ParameterTypes() const = 0;
    virtual int MainParamIndex() const = 0;
    // The key's type, as "EventKey<std::string, bool>".
    std::string ToString() const;
};

// Marks the parameter that is the key's main one, when it is not the first.
struct MainParam {
    int index = 0;
};

// A key with parameters of the types T..., at most ten.
template <EventParameter... T>
class EventKey final : public IEventKey {
    static_assert(sizeof...(T) <= 10, "an event has at most ten parameters");

    template <typename>
    using NameOf = std::string_view;

public:
    explicit EventKey(std::string_view eventName, NameOf<T>... parameterNames)
        : EventKey(MainParam{0}, eventName, parameterNames...) {}

    EventKey(MainParam main, std::string_view eventName, NameOf<T>... parameterNames)
        : eventName(EventKeyValidator::Validate(eventName).validName),
          parameterNames{EventKeyValidator::Validate(parameterNames).validName...},
          mainParamIndex(main.index) {}

    const std::string& EventName() const override { return eventName; }
    int ParameterCount() const override { return static_cast<int>(sizeof...(T)); }
    std::span<const std::string> ParameterNames() const override { return parameterNames; }
    std::span<const ParameterType> ParameterTypes() const override { return parameterTypes; }
    int MainParamIndex() const override { return mainParamIndex; }

private:
    static constexpr std::array<ParameterType, sizeof...(T)> parameterTypes{ParameterTypeOf<T>()...};

    std::string eventName;
    std::array<std::string, sizeof...(T)> parameterNames;
    int mainParamIndex = 0;
};

}  // namespace Corvane::Analytics
