#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/json/json.h"
#include "framework/core/settings_object.h"
#include "framework/user/achievement_base.h"
#include "framework/user/achievement_system/achievement.h"
#include "progression/skins/skin_group.h"

namespace Corvane::User {

// The skin catalogue: the authored groups, which skin of each group is selected and which skins the player has
// already seen, the latter two kept in the enciphered preference "SkinDataKey". Main thread only.
class SkinManager : public SettingsObject<SkinManager> {
  public:
    static constexpr std::string_view TypeName = "SkinManager";
    static constexpr const char* SkinDataKey = "SkinDataKey";
    // Where a stored record that cannot be read is kept, so that the next save does not destroy it.
    static constexpr const char* UnreadableDataKey = "SkinDataKey.unreadable";
    static constexpr const char* ChangeSkinEventName = "skin_change";

    // The stored record: full names of the selected and of the seen skins.
    struct SkinData {
        std::vector<std::string> Selected;
        std::vector<std::string> Used;
        TUNDRIX_JSON_FIELDS(SkinData, Selected, Used)
    };

    using ChangeSkinEvent = engine::Event<Skin&>;
    // Raised when the selection of a group changes.
    ChangeSkinEvent onChangeSkin;

    // Runs the achievement service's start-up, marks the first skin of every group as selected and seen, then
    // applies the stored record; once per process.
    void Init() override;

    SkinGroup* GetSkinGroup(const std::string& part);
    std::vector<SkinGroup*> GetSkinGroups();
    void SetSkinGroups(std::vector<SkinGroup> groups);

    // The group's first selected, available skin; else its first default skin; none for an unknown part.
    Skin* GetSelectedSkin(const std::string& part);
    // Selects an available skin within its group and saves; false, changing nothing, for none or a locked skin.
    bool SelectSkin(Skin* skin);
    // Marks a skin of the catalogue as seen and saves.
    void UseSkin(Skin* skin);
    // Links the skin's wrapper condition to a code-defined achievement; false when the skin has no wrapper.
    bool TryConnectAchievementAndSkin(Skin* skin, std::shared_ptr<AchievementSystem::Achievement> achievement);

    std::vector<Skin*> GetSkinsWithAchievement(const AchievementBase* achievement);
    bool ContainsNew() const;
    // Deletes the stored record and starts an empty one; the skins' flags stay as they are.
    void ResetData();

    const SkinData& Data() const { return data; }

    // The authored form: {"skinGroups": [{"Part": "Character", "Skins": [...]}]}.
    friend void from_json(const engine::Json& j, SkinManager& manager);

  private:
    void ResetFlags();
    void LoadData();
    void SaveData();

    std::vector<SkinGroup> skinGroups;
    SkinData data;
};

}  // namespace Corvane::User
