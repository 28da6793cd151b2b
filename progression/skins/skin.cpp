/*
 * Loads a skin from its catalogue entry, names it, and decides whether the player may use it and
 * which unlock hint to show. A null Achievement marks a default skin, so loading never leaves it
 * null when the entry names a condition by a string path. SetFullName takes the name from Obj, so
 * Obj has to be loaded first.
 */
#include "progression/skins/skin.h"

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "framework/user/achievement_assets.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "progression/skins/skin_extensions.h"

namespace Corvane::User {

void Skin::SetFullName(const std::string& part) {
    Part = part;
    Name = Obj ? Obj->name() : "NULL";
    FullName = part + "/" + Name;
}

std::string Skin::GetPart(const std::string& fullName) {
    // Without a slash, find returns npos and the whole string comes back.
    return fullName.substr(0, fullName.find('/'));
}

bool Skin::IsAvailable() const {
    // The default test comes first because the next one dereferences Achievement, which is null
    // for a default skin.
    return IsDefault() || Achievement->IsUnlocked() || SkinExtensions::IsUnlock(*this);
}

std::string Skin::GetAchievementText() const {
    if (!Achievement) {
        return {};
    }
    const bool levelLayout = SettingManager::IsInstantiated() && SettingManager::Instance().EnableLevelSetting();
    if (levelLayout && SkinExtensions::IsAfterWinGaugeSkin(*this)) {
        return LangLocalizer::Loc("skin.reward");
    }
    return Achievement->GetDescription();
}

void from_json(const engine::Json& j, Skin& skin) {
    if (!j.is_object()) {
        return;
    }
    if (auto obj = j.find("Obj"); obj != j.end() && obj->is_string()) {
        skin.Obj = SkinData::Load(obj->get<std::string>());
    }
    if (auto condition = j.find("Achievement"); condition != j.end() && condition->is_string()) {
        const std::string path = condition->get<std::string>();
        skin.Achievement = AchievementAssets::Load(path);
        if (!skin.Achievement) {
            // Reading a missing condition as "default" would hand out a locked skin for free.
            engine::Log::Error(engine::Format("The skin {0} names the missing unlock condition {1}; it stays locked",
                                              j.value("Obj", std::string()), path));
            skin.Achievement = AchievementAssets::FromJson(engine::Json{{"kind", "AchievementWrapper"}});
        }
    }
}

}  // namespace Corvane::User
