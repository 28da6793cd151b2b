#pragma once

#include <memory>
#include <string>

#include "engine/json/json.h"

class Model;

namespace engine {
class Transform;
}

// What one skin shows: the model template it wears (a registered prefab name) and whether it takes the palette
// colour. One file per skin under the resources folder; the file's name is the skin's name.
class SkinData {
  public:
    // Authored.
    std::string SkinTemplate;
    std::string SkinTemplateAlt;  // empty: the skin has no alternative model
    bool CanChangeColor = true;

    // The alternative model when the alternative skins are switched on and this skin has one, else the main one.
    const std::string& GetSkinTemplate() const;
    const std::string& name() const { return assetName; }

    // The asset at that resource path, one object per path for the process; none, with a warning, when the file is
    // absent or names no model.
    static std::shared_ptr<SkinData> Load(const std::string& path);
    // A new instance of the named model template under parent; none, with an error, when no prefab of that name
    // carries a Model.
    static Model* Instantiate(const std::string& templateName, engine::Transform* parent = nullptr);

    TUNDRIX_JSON_FIELDS(SkinData, SkinTemplate, SkinTemplateAlt, CanChangeColor)

  private:
    std::string assetName;
};
