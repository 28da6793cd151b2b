#include "services/analytics/event_key.h"

namespace Corvane::Analytics {

std::string_view ParameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Int:
            return "int32_t";
        case ParameterType::Long:
            return "int64_t";
        case ParameterType::Float:
            return "float";
        case ParameterType::Double:
            return "double";
        case ParameterType::Text:
            return "std::string";
    }
    return "?";
}

std::string IEventKey::ToString() const {
    std::string text = "EventKey";
    auto types = ParameterTypes();
    if (!types.empty()) {
        text += '<';
        for (size_t i = 0; i < types.size(); ++i) {
            text += i == 0 ? "" : ", ";
            text += ParameterTypeName(types[i]);
        }
        text += '>';
    }
    return text;
}

}  // namespace Corvane::Analytics
