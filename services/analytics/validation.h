#pragma once

#include <string>
#include <vector>

namespace Corvane::Analytics {

// The outcome of cleaning one analytics name: the usable name and what had to change.
struct Validation {
    std::vector<std::string> errors;  // empty when the name needed no change
    std::string validName;

    bool HasError() const { return !errors.empty(); }
    // The errors, one a line.
    std::string ToString() const;
};

}  // namespace Corvane::Analytics
