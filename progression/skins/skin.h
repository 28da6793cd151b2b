#pragma once

#include <memory>
#include <string>

#include "engine/json/json.h"
#include "framework/user/achievement_base.h"
#include "progression/skins/skin_data.h"

namespace Corvane::User {

// One skin of the catalogue, known by its full name "{part}/{name}". A skin without an unlock condition is a
// default skin, always available.
class Skin {
  public:
    std::string FullName;
    std::string Name;
    std::string Part;
    // Authored: the unlock condition and the skin's data, each loaded from the resource path the catalogue names.
    std::shared_ptr<AchievementBase> Achievement;
    std::shared_ptr<SkinData> Obj;
    bool IsSelected = false;
    bool IsUsed = false;  // the player has looked at it, so it no longer counts as new

    void SetFullName(const std::string& part);
    // The text before the first "/".
    static std::string GetPart(const std::string& fullName);

    bool IsDefault() const { return Achievement == nullptr; }
    // Its unlock condition is met, or (under the level layout) the after-win gauge won it for the player.
    bool IsAvailable() const;
    bool IsNew() const { return IsAvailable() && !IsUsed; }
    // The unlock hint: empty for a default skin, the after-win text for a gauge skin of the level layout, else the
    // unlock condition's description.
    std::string GetAchievementText() const;

    // The authored form: {"Obj": "Skins/champion", "Achievement": "SkinAchievements/champion"}, either path
    // optional.
    friend void from_json(const engine::Json& j, Skin& skin);
};

}  // namespace Corvane::User
