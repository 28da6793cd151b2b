#pragma once

#include <string>
#include <vector>

#include "framework/user/achievement_system/achievement.h"
#include "progression/skins/user_skin_manager.h"

// The character group: "Character_dailyMission" while the second mission mode is on, else "Character". Every skin
// feature shows this group; the achievement table always links "Character_dailyMission".
class SkinManagerExtensions {
  public:
    static constexpr const char* CharacterPart = "Character";
    static constexpr const char* DailyMissionCharacterPart = "Character_dailyMission";

    static std::string CharacterSkinPart();
    static Corvane::User::SkinGroup* GetCharacterSkinGroup(Corvane::User::SkinManager& manager);
    // The group's skins; none when the group is not authored.
    static std::vector<Corvane::User::Skin>* GetCharacterSkinList(Corvane::User::SkinManager& manager);
    // The first skin of the character group whose unlock condition is linked to the achievement (the same key),
    // or none: the skin that achievement unlocks.
    static Corvane::User::Skin* GetSkinFromAchievement(Corvane::User::SkinManager& manager,
                                                       const Corvane::User::AchievementSystem::Achievement& achievement);
};
