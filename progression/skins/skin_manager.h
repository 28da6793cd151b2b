#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "framework/core/singleton_behaviour.h"
#include "progression/skins/skin.h"

namespace Corvane::Storages {
class KeyValueStore;
}

class Model;

// The game's skin service: dresses the human with the stored choice once the title is reached, hands out bot skins
// by rank and keeps the chosen palette colour in the store "SkinManagerSetting". Every Model it returns is a new
// instance that the receiver owns.
class SkinManager : public SingletonBehaviour<SkinManager> {
  public:
    static constexpr const char* StoreName = "SkinManagerSetting";
    static constexpr const char* SelectedColorKey = "selectedColor";
    // Bots below these ranks wear only the first models of the list (exclusive bounds).
    static constexpr int LowRankLimit = 3;
    static constexpr int LowRankModelCount = 8;
    static constexpr int MidRankLimit = 7;
    static constexpr int MidRankModelCount = 19;
    // The human is dressed this long (unscaled seconds) after the start-up state ends.
    static constexpr float DressDelaySeconds = 0.1f;

    // Authored.
    engine::Ref<engine::Transform> TitleSkinViewer;
    std::vector<std::string> SkinTemplates;     // model templates (prefab names) of the bots; at least 19
    std::vector<std::string> SkinTemplatesAlt;  // the same under the alternative skins
    std::vector<engine::Color> Colors;          // the palette

    const std::vector<std::string>& SkinTemplateList() const;

    // A bot's skin: one of the first 8 models below rank 3, of the first 19 below rank 7, else any; any colour.
    Model* GetRandomSkin(int rank);
    Model* GetSkin(int skinIndex, int colorIndex);
    // A new instance of the character group's selected skin, else of its first skin.
    Model* GetSelectedSkin();
    // The object name of the model GetSelectedSkin would give (its template's name), without making one.
    std::string GetSelectedSkinName() const;

    engine::Color GetColorByIndex(int i) const;
    engine::Color GetSelectedColor(const engine::Color& fallback);
    // Selects the skin in the catalogue (which may refuse a locked one) and stores the colour either way.
    void SelectSkin(Corvane::User::Skin* skin, const engine::Color& color);
    // Paints the model, hands it to the human and shows a copy on the title viewer.
    void ChangeSkin(Model& model, const engine::Color& color);
    // Dresses the human with the stored skin and colour.
    void Init();

    void Start() override;
    void OnDestroy() override;

  private:
    Corvane::Storages::KeyValueStore& Kvs();
    const Corvane::User::Skin* ChosenSkin() const;
    engine::Routine DressAfterDelay();
    engine::Routine SkinChangeAnimation(std::string templateName, engine::Color color);
    // The viewer's first child that is not on its way out, or none.
    static engine::GameObject* FirstLiveChild(engine::Transform& viewer);

    Corvane::Storages::KeyValueStore* kvs = nullptr;
    engine::RoutineHandle changeRoutine;
    engine::rx::CompositeDisposable subscriptions;
};
