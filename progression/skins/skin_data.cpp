/*
 * Reads skin records from JSON resources, keeps them in one map for the process and builds scene
 * objects from registered prefabs. Load fills a record, GetSkinTemplate picks one of its two
 * prefab names by the current setting, and Instantiate turns such a name into an object with a
 * Model. A reset callback empties the map, while a caller still holding a shared_ptr keeps its
 * record alive.
 */
#include "progression/skins/skin_data.h"

#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/resources/prefab_registry.h"
#include "engine/resources/resources.h"
#include "framework/core/settings_object.h"
#include "match/actors/model.h"
#include "match/flow/setting_manager.h"

namespace {

std::unordered_map<std::string, std::shared_ptr<SkinData>>& Loaded() {
    static std::unordered_map<std::string, std::shared_ptr<SkinData>> loaded;
    return loaded;
}

}  // namespace

const std::string& SkinData::GetSkinTemplate() const {
    const bool useAlt = SettingManager::IsInstantiated() && SettingManager::Instance().UseAltSkins();
    // Both arms are const members, so the result refers into this record and is valid only while
    // the record lives.
    return useAlt && !SkinTemplateAlt.empty() ? SkinTemplateAlt : SkinTemplate;
}

std::shared_ptr<SkinData> SkinData::Load(const std::string& path) {
    auto& loaded = Loaded();
    if (auto found = loaded.find(path); found != loaded.end()) {
        return found->second;
    }
    std::shared_ptr<SkinData> asset;
    if (auto json = engine::Resources::Load(path)) {
        asset = std::make_shared<SkinData>();
        from_json(*json, *asset);
        // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole path
        // becomes the name; "a/b" gives "b".
        asset->assetName = path.substr(path.find_last_of('/') + 1);
        if (asset->SkinTemplate.empty()) {
            engine::Log::Warning(engine::Format("The skin data {0} names no model; the skin is left out", path));
            asset.reset();
        }
    } else {
        engine::Log::Warning(engine::Format("There is no skin data {0}; the skin is left out", path));
    }
    // The map is empty before the first load and again after a clear, so the callback is
    // registered with the first entry of each fill. The test has to run before the emplace below.
    if (loaded.empty()) {
        Corvane::SettingsObjects::RegisterReset([] { Loaded().clear(); });
    }
    // A failed load is stored as a null pointer, so a bad path warns once and is not read again
    // until the map is cleared.
    loaded.emplace(path, asset);
    return asset;
}

Model* SkinData::Instantiate(const std::string& templateName, engine::Transform* parent) {
    const engine::Prefab* prefab = engine::PrefabRegistry::Find(templateName);
    if (!prefab) {
        engine::Log::Error(engine::Format("There is no skin model {0}", templateName));
        return nullptr;
    }
    engine::GameObject& object = engine::Instantiate(*prefab, parent);
    Model* model = object.GetComponent<Model>();
    if (!model) {
        engine::Log::Error(engine::Format("The skin model {0} carries no Model", templateName));
        // The caller gets only null here, so an object left alive would stay under the parent with
        // nobody holding it.
        engine::Destroy(&object);
    }
    return model;
}
