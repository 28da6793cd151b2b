/*
 * Decides whether a skin is unlocked and where it stands in the display order, using a fixed name
 * table, the current settings and the after-win gauge. The order number also carries the tier,
 * which IsSilver and IsGold read as a range. Nothing is cached: the singletons are asked on each
 * call, so an answer can change when a setting changes or the gauge enters the scene.
 */
#include "progression/skins/skin_extensions.h"

#include <array>
#include <string_view>

#include "framework/user/achievement_wrapper.h"
#include "match/flow/setting_manager.h"
#include "screens/result/skin_get_ui.h"

namespace {

using Order = std::pair<std::string_view, int>;

// The search returns the first match, so a repeated name would never reach its second number. The
// hundreds set the tier: an entry given 2xx becomes silver wherever it stands in the table.
constexpr std::array kSortOrder{
    Order{"_Default", 101},       Order{"x2Snowball", 102},        Order{"Rank2Gold", 103},
    Order{"Kill4In1Game", 104},   Order{"champTotal10", 105},      Order{"champTotal30", 106},
    Order{"champTotal50", 107},   Order{"KillTotal50", 108},       Order{"KillTotal100", 109},
    Order{"champion", 201},       Order{"loginTommorow", 202},     Order{"Rank1Silver", 203},
    Order{"run100m", 204},        Order{"Rank4Expert", 205},       Order{"run10000m", 206},
    Order{"run1000m", 207},       Order{"Kill6In1Game", 208},      Order{"Rank6Legend", 209},
    Order{"Rank3Diamond", 301},   Order{"KillTotal300", 302},      Order{"champTotal100", 303},
    Order{"loginContinue7", 304}, Order{"x4Snowball", 305},        Order{"BlowDistanceTotal10000", 306},
    Order{"champTotal200", 307},  Order{"KillTotal1000", 308},     Order{"Rank6Legend2", 309},
    Order{"Rank5Master", 400},    Order{"tournament1_santa", 401}, Order{"findHiddenButton", 402},
    Order{"Rank6Legend3", 403},   Order{"tournament2_bear", 404},
};

bool LevelLayout() {
    return SettingManager::IsInstantiated() && SettingManager::Instance().EnableLevelSetting();
}

}  // namespace

bool SkinExtensions::IsUnlock(const Corvane::User::Skin& skin) {
    if (skin.IsDefault()) {
        return true;
    }
    // The claim flag alone decides in this branch, so a reached achievement does not open an
    // unclaimed gauge skin. With the layout off or no gauge present, the same skin falls through
    // to the achievement test.
    if (LevelLayout() && IsAfterWinGaugeSkin(skin)) {
        return SkinGetUI::LoadSkinUnlock(skin.Name);
    }
    // dynamic_cast of a null pointer gives null, so a skin without an achievement, or with one of
    // another type, stays locked.
    auto* wrapper = dynamic_cast<const Corvane::User::AchievementWrapper*>(skin.Achievement.get());
    return wrapper && wrapper->NewAchievement && wrapper->NewAchievement->IsAchieved();
}

int SkinExtensions::SortOrder(const Corvane::User::Skin& skin) {
    return SortOrder(skin.Name);
}

int SkinExtensions::SortOrder(const std::string& name) {
    for (const auto& [skinName, order] : kSortOrder) {
        if (skinName == name) {
            return order;
        }
    }
    return UnsortedOrder;
}

bool SkinExtensions::IsSilver(const Corvane::User::Skin& skin) {
    const int order = SortOrder(skin);
    return order >= 200 && order <= 299;
}

// The tier follows the table and not the name: "Rank2Gold" has order 103 and is not gold, while
// "KillTotal300" with 302 is. An unlisted name gets 999 and falls in neither range.
bool SkinExtensions::IsGold(const Corvane::User::Skin& skin) {
    const int order = SortOrder(skin);
    return order >= 300 && order <= 399;
}

bool SkinExtensions::IsAfterWinGaugeSkin(const Corvane::User::Skin& skin) {
    return SkinGetUI::IsInstantiated() && SkinGetUI::Instance().CheckRandomUnlockSkin(skin);
}
