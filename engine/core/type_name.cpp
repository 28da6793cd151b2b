#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Namespaces end before the first template argument list.
    size_t end = full.find('<');
    size_t start = full.rfind("::", end == std::string::npos ? std::string::npos : end);
    return start == std::string::npos ? full : full.substr(start + 2);
}

}  // namespace engine
