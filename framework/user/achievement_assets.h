#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/json/json.h"
#include "framework/user/achievement_base.h"

namespace Corvane::User {

// The authored achievement assets under the resources folder, one JSON file each, its class named by "kind"
// ("Achievement", "AchievementWrapper" or "PayCoinAchievement") beside the class's fields. Like any asset, one
// path gives one object for the process, so every holder sees the same unlock state.
class AchievementAssets {
  public:
    static constexpr std::string_view KindField = "kind";

    // The asset at that resource path; none, with a warning, when it is absent or of no known kind.
    static std::shared_ptr<AchievementBase> Load(const std::string& path);
    // An asset built from its JSON, not cached; none for an unknown kind.
    static std::shared_ptr<AchievementBase> FromJson(const engine::Json& json);
};

}  // namespace Corvane::User
