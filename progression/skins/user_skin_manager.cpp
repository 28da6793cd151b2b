/*
 * Turns the authored groups and a stored record of full names into flags on each skin, and writes
 * the flags back as a new record after a change. The flags are the working state: lookups read
 * them, while `data` is refilled from them at each save. Start-up order matters, because the
 * defaults step also gives each skin the full name by which the record is matched, and the record
 * is then laid over those defaults. Pointers handed out point into the catalogue itself, so
 * callers change the live skins.
 */
#include "progression/skins/user_skin_manager.h"

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/storage/preference_store.h"
#include "framework/storage/player_prefs.h"
#include "framework/user/achievement_manager.h"
#include "framework/user/achievement_wrapper.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/default_event_keys.h"

namespace Corvane::User {

using IOUtility::PlayerPrefs;

namespace {

// An empty array passes, so a record with nothing in a list is still readable; a single entry that
// is not a string fails the whole list.
bool IsNameList(const engine::Json& json) {
    if (!json.is_array()) {
        return false;
    }
    for (const auto& entry : json) {
        if (!entry.is_string()) {
            return false;
        }
    }
    return true;
}

// A record whose lists are lists of full names; anything else is not ours to read.
bool IsRecord(const engine::Json& json) {
    if (!json.is_object()) {
        return false;
    }
    // Both lists are optional: {} passes, while {"Used": [3]} is refused before from_json has to
    // turn the number into a name.
    for (const char* field : {"Selected", "Used"}) {
        auto list = json.find(field);
        if (list != json.end() && !IsNameList(*list)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void SkinManager::Init() {
    if (IsInitialized()) {
        return;
    }
    // Set before the work below, so that a call coming back here during start-up stops at the
    // guard instead of loading twice.
    SetInitialized(true);
    AchievementManager::Instance().Init();
    ResetFlags();
    LoadData();
}

void SkinManager::ResetFlags() {
    for (auto& group : skinGroups) {
        for (size_t i = 0; i < group.Skins.size(); ++i) {
            Skin& skin = group.Skins[i];
            // Position decides the default: in a group of three, the first skin gets both flags
            // and the other two lose them, whatever they held before.
            skin.IsSelected = skin.IsUsed = (i == 0);
            skin.SetFullName(group.Part);
        }
    }
}

void SkinManager::LoadData() {
    data = SkinData{};
    const std::string text = PlayerPrefs::LoadEncryptedString(SkinDataKey, "");
    if (text.empty()) {
        return;
    }
    auto json = engine::ParseJson(text);
    if (!json || !IsRecord(*json)) {
        // The next selection would overwrite it: keep the stored value as it is under another key first.
        const auto& cipher = PlayerPrefs::Cipher();
        // The raw store is read under the enciphered key and the value is copied without
        // deciphering it, so the backup does not depend on the text being readable.
        const std::string stored = engine::PreferenceStore::GetString(cipher.EncryptString(SkinDataKey), "");
        engine::PreferenceStore::SetString(cipher.EncryptString(UnreadableDataKey), stored);
        PlayerPrefs::Save();
        engine::Log::Error(engine::Format(
            "The chosen skins ({0}) cannot be read; they are kept as {1} and every group wears its first skin",
            SkinDataKey, UnreadableDataKey));
        return;
    }
    from_json(*json, data);
    // A name settles its whole group, since the comparison also turns the first skin's default
    // selection off. If the group exists but no skin in it bears the name, the group is left with
    // none selected and GetSelectedSkin falls back to a default skin.
    for (const auto& fullName : data.Selected) {
        SkinGroup* group = GetSkinGroup(Skin::GetPart(fullName));
        if (!group) {
            continue;  // a group no longer authored
        }
        for (auto& skin : group->Skins) {
            skin.IsSelected = skin.FullName == fullName;
        }
    }
    // Seen flags are only added here, so the first skin of a group stays seen even when the record
    // does not list it.
    for (const auto& fullName : data.Used) {
        SkinGroup* group = GetSkinGroup(Skin::GetPart(fullName));
        if (!group) {
            continue;
        }
        for (auto& skin : group->Skins) {
            if (skin.FullName == fullName) {
                skin.IsUsed = true;
            }
        }
    }
}

// Builds the record anew from the flags, in catalogue order. Stored names that match no skin of
// the catalogue therefore leave the record at the first save.
void SkinManager::SaveData() {
    data.Selected.clear();
    data.Used.clear();
    for (const auto& group : skinGroups) {
        for (const auto& skin : group.Skins) {
            if (skin.IsSelected) {
                data.Selected.push_back(skin.FullName);
            }
            if (skin.IsUsed) {
                data.Used.push_back(skin.FullName);
            }
        }
    }
    PlayerPrefs::SaveEncryptedObject(SkinDataKey, data);
}

// The pointer leads into skinGroups and must not be kept across SetSkinGroups, which replaces the
// vector.
SkinGroup* SkinManager::GetSkinGroup(const std::string& part) {
    for (auto& group : skinGroups) {
        if (group.Part == part) {
            return &group;
        }
    }
    return nullptr;
}

std::vector<SkinGroup*> SkinManager::GetSkinGroups() {
    std::vector<SkinGroup*> groups;
    for (auto& group : skinGroups) {
        groups.push_back(&group);
    }
    return groups;
}

void SkinManager::SetSkinGroups(std::vector<SkinGroup> groups) {
    skinGroups = std::move(groups);
    // The new skins need their full names and default flags before anything can look them up or
    // save them; the stored record is not applied again here.
    ResetFlags();
}

Skin* SkinManager::GetSelectedSkin(const std::string& part) {
    SkinGroup* group = GetSkinGroup(part);
    if (!group) {
        return nullptr;
    }
    for (auto& skin : group->Skins) {
        // A selected skin that is not available keeps its flag and is merely passed over, so it is
        // worn again once it becomes available.
        if (skin.IsSelected && skin.IsAvailable()) {
            return &skin;
        }
    }
    for (auto& skin : group->Skins) {
        if (skin.IsDefault()) {
            return &skin;
        }
    }
    return nullptr;
}

bool SkinManager::SelectSkin(Skin* skin) {
    if (!skin || !skin->IsAvailable()) {
        return false;
    }
    // Read before the group is cleared; afterwards every choice would look like a change, and
    // choosing the worn skin again would raise the event.
    const bool wasSelected = skin->IsSelected;
    if (SkinGroup* group = GetSkinGroup(skin->Part)) {
        for (auto& other : group->Skins) {
            other.IsSelected = false;
        }
    }
    skin->IsSelected = true;
    skin->IsUsed = true;
    if (!wasSelected) {
        Analytics::AnalyticsManager::Instance().SendEvent(Analytics::DefaultEventKeys::ChangeSkinKey(), skin->FullName);
        // Listeners run after the flags have changed but before the save, so they see the new
        // selection on the skins while Data() still holds the previous record.
        onChangeSkin.Invoke(*skin);
    }
    SaveData();
    return true;
}

void SkinManager::UseSkin(Skin* skin) {
    if (!skin) {
        return;
    }
    SkinGroup* group = GetSkinGroup(skin->Part);
    if (!group) {
        return;
    }
    for (auto& candidate : group->Skins) {
        // Compared by address: a copy of a catalogue skin, even with the same name, is not marked
        // and causes no save.
        if (&candidate == skin) {
            skin->IsUsed = true;
            SaveData();
            return;
        }
    }
}

bool SkinManager::TryConnectAchievementAndSkin(Skin* skin,
                                               std::shared_ptr<AchievementSystem::Achievement> achievement) {
    // The cast gives null both for a skin without a condition and for one whose condition is of
    // another kind, so the one check below covers all refusals.
    auto* wrapper = skin ? dynamic_cast<AchievementWrapper*>(skin->Achievement.get()) : nullptr;
    if (!wrapper) {
        return false;
    }
    wrapper->NewAchievement = std::move(achievement);
    return true;
}

std::vector<Skin*> SkinManager::GetSkinsWithAchievement(const AchievementBase* achievement) {
    std::vector<Skin*> skins;
    for (auto& group : skinGroups) {
        for (auto& skin : group.Skins) {
            // Identity is compared, not content; passing null therefore finds the skins that have
            // no achievement.
            if (skin.Achievement.get() == achievement) {
                skins.push_back(&skin);
            }
        }
    }
    return skins;
}

bool SkinManager::ContainsNew() const {
    for (const auto& group : skinGroups) {
        if (group.ContainsNew()) {
            return true;
        }
    }
    return false;
}

// Because the flags are untouched, the next save writes the current selection and seen skins back
// under the same key.
void SkinManager::ResetData() {
    PlayerPrefs::DeleteEncryptedKey(SkinDataKey);
    data = SkinData{};
}

void from_json(const engine::Json& j, SkinManager& manager) {
    if (!j.is_object()) {
        return;
    }
    if (auto groups = j.find("skinGroups"); groups != j.end() && groups->is_array()) {
        for (const auto& entry : *groups) {
            SkinGroup group;
            from_json(entry, group);
            // Groups are added to those already present, and this function sets no flags itself;
            // ResetFlags has to run before the skins are used.
            manager.skinGroups.push_back(std::move(group));
        }
    }
}

}  // namespace Corvane::User
