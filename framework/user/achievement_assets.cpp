#include "framework/user/achievement_assets.h"

#include <unordered_map>

#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "framework/core/settings_object.h"
#include "framework/user/achievement.h"
#include "framework/user/achievement_wrapper.h"
#include "framework/user/pay_coin_achievement.h"

namespace Corvane::User {
namespace {

std::unordered_map<std::string, std::shared_ptr<AchievementBase>>& Loaded() {
    static std::unordered_map<std::string, std::shared_ptr<AchievementBase>> loaded;
    return loaded;
}

template <typename T>
std::shared_ptr<AchievementBase> Read(const engine::Json& json) {
    auto asset = std::make_shared<T>();
    from_json(json, *asset);
    return asset;
}

}  // namespace

std::shared_ptr<AchievementBase> AchievementAssets::FromJson(const engine::Json& json) {
    if (!json.is_object()) {
        return nullptr;
    }
    auto kind = json.find(KindField);
    const std::string name = kind != json.end() && kind->is_string() ? kind->get<std::string>() : std::string();
    if (name == "Achievement")
        return Read<Achievement>(json);
    if (name == "AchievementWrapper")
        return Read<AchievementWrapper>(json);
    if (name == "PayCoinAchievement")
        return Read<PayCoinAchievement>(json);
    return nullptr;
}

std::shared_ptr<AchievementBase> AchievementAssets::Load(const std::string& path) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(path); it != loaded.end()) {
        return it->second;
    }
    auto json = engine::Resources::Load(path);
    if (!json) {
        engine::Log::Warning("Achievement asset " + path + " is missing");
        return nullptr;
    }
    auto asset = FromJson(*json);
    if (!asset) {
        engine::Log::Warning("Achievement asset " + path + " names no known kind");
        return nullptr;
    }
    if (loaded.empty()) {
        // Assets are reloaded with the settings that hold them, so tests start from the authored state.
        SettingsObjects::RegisterReset([] { Loaded().clear(); });
    }
    loaded.emplace(path, asset);
    return asset;
}

}  // namespace Corvane::User
