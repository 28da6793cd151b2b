#include "engine/json/json.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    bool tooDeep = false;
    auto limit = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) {
            if (depth > kMaxJsonDepth) {
                tooDeep = true;
            }
        }
        return !tooDeep;
    };
    try {
        Json j = Json::parse(text.begin(), text.end(), limit, true, false);
        if (tooDeep) {
            if (error) {
                *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            }
            return std::nullopt;
        }
        return j;
    } catch (const Json::exception& e) {
        if (error) {
            *error = tooDeep ? "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels" : e.what();
        }
        return std::nullopt;
    }
}

}  // namespace engine
