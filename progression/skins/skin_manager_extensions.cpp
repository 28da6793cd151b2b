#include "progression/skins/skin_manager_extensions.h"

#include "match/flow/setting_manager.h"

std::string SkinManagerExtensions::CharacterSkinPart() {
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
