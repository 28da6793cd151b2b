#pragma once

namespace engine::rx {

// The value of a stream that carries no data: a signal that something happened.
struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

inline constexpr Unit kUnit{};

}  // namespace engine::rx
