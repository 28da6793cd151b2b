#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// A type's name without its namespaces ("Corvane::ApplicationStatusDetector" gives "ApplicationStatusDetector").
std::string ShortTypeName(const std::type_info& type);

template <typename T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace engine
