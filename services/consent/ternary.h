#pragma once

#include <cstdint>

namespace Corvane {

// A yes/no that may still be open; stored as these integers.
enum class Ternary : int32_t { False = -1, Undefined = 0, True = 1 };

}  // namespace Corvane
