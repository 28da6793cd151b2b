#pragma once

#include <string>
#include <vector>

#include "engine/json/json.h"
#include "progression/skins/skin.h"

namespace Corvane::User {

// The skins of one part (for example "Character"), in authored order.
class SkinGroup {
  public:
    std::string Part;
    std::vector<Skin> Skins;

    bool ContainsNew() const;
    // "{available}/{count}"; empty text for an empty group.
    std::string GetAvailableRatioText() const;
    // available / count; 0 for an empty group.
    float GetAvailableRatio() const;
    int AvailableCount() const;

    friend void from_json(const engine::Json& j, SkinGroup& group);
};

}  // namespace Corvane::User
