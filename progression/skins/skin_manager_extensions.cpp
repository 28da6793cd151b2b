/*
 * Chooses the character group in play from the settings and sends the group, list and achievement
 * lookups through that one choice. It is made anew on each call, so switching the setting moves
 * them all to the other group. The returned pointers refer into the catalogue and pass on no
 * ownership.
 */
#include "progression/skins/skin_manager_extensions.h"

#include "framework/user/achievement_wrapper.h"
#include "match/flow/setting_manager.h"

std::string SkinManagerExtensions::CharacterSkinPart() {
    // Before the settings exist the answer is the plain "Character" group.
    const bool secondMode = SettingManager::IsInstantiated() && SettingManager::Instance().EnableDailyMission();
    return secondMode ? DailyMissionCharacterPart : CharacterPart;
}

Corvane::User::SkinGroup* SkinManagerExtensions::GetCharacterSkinGroup(Corvane::User::SkinManager& manager) {
    return manager.GetSkinGroup(CharacterSkinPart());
}

std::vector<Corvane::User::Skin>* SkinManagerExtensions::GetCharacterSkinList(Corvane::User::SkinManager& manager) {
    auto* group = GetCharacterSkinGroup(manager);
    return group ? &group->Skins : nullptr;
}

Corvane::User::Skin* SkinManagerExtensions::GetSkinFromAchievement(
    Corvane::User::SkinManager& manager, const Corvane::User::AchievementSystem::Achievement& achievement) {
    auto* skins = GetCharacterSkinList(manager);
    if (!skins) {
        return nullptr;
    }
    // Iterating by reference matters: the address returned must be that of the catalogue's skin,
    // not of a loop copy.
    for (auto& skin : *skins) {
        const auto* wrapper = dynamic_cast<const Corvane::User::AchievementWrapper*>(skin.Achievement.get());
        // Keys are compared instead of addresses, so another Achievement object with the same key
        // still matches. Skins without a linked achievement fail the cast and are passed over.
        if (wrapper && wrapper->NewAchievement && wrapper->NewAchievement->Key() == achievement.Key()) {
            return &skin;
        }
    }
    return nullptr;
}
