/*
 * Counts the new and available skins of a group, turns the count into a text or a ratio, and fills
 * a group from JSON. The counts are worked out on each call, so they follow the skins' current
 * state.
 */
#include "progression/skins/skin_group.h"

#include <algorithm>

#include "engine/log/format.h"

namespace Corvane::User {

bool SkinGroup::ContainsNew() const {
    return std::any_of(Skins.begin(), Skins.end(), [](const Skin& skin) { return skin.IsNew(); });
}

int SkinGroup::AvailableCount() const {
    return static_cast<int>(
        std::count_if(Skins.begin(), Skins.end(), [](const Skin& skin) { return skin.IsAvailable(); }));
}

std::string SkinGroup::GetAvailableRatioText() const {
    if (Skins.empty()) {
        return {};
    }
    return engine::Format("{0}/{1}", AvailableCount(), static_cast<int>(Skins.size()));
}

float SkinGroup::GetAvailableRatio() const {
    // Without this guard an empty group would divide 0 by 0 in floating point and give NaN.
    if (Skins.empty()) {
        return 0;
    }
    return static_cast<float>(AvailableCount()) / static_cast<float>(Skins.size());
}

void from_json(const engine::Json& j, SkinGroup& group) {
    if (!j.is_object()) {
        return;
    }
    group.Part = j.value("Part", std::string());
    if (auto skins = j.find("Skins"); skins != j.end() && skins->is_array()) {
        // Entries are appended in array order, and skins already in the group stay in front of
        // them.
        for (const auto& entry : *skins) {
            Skin skin;
            from_json(entry, skin);
            group.Skins.push_back(std::move(skin));
        }
    }
}

}  // namespace Corvane::User
