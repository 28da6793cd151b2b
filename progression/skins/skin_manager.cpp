/*
 * Dresses the human, supplies models for bots and animates the model on the title viewer. Start
 * waits for the start-up state to end; after a short delay Init builds the chosen model, and
 * ChangeSkin colours it, hands it over and starts the routine that swaps the viewer's copy. The
 * selected skin lives in the catalogue, Corvane::User::SkinManager, a different class from this
 * one, while the colour is kept in this class's own key-value store.
 */
#include "progression/skins/skin_manager.h"

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "framework/storage/key_value_store.h"
#include "match/actors/model.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/rules/player_state_controller.h"
#include "progression/skins/skin_manager_extensions.h"
#include "progression/skins/user_skin_manager.h"

namespace {

// The palette colour as the store keeps it: {"r":..,"g":..,"b":..,"a":..}.
struct StoredColor {
    float r = 0, g = 0, b = 0, a = 1;
    TUNDRIX_JSON_FIELDS(StoredColor, r, g, b, a)
};

constexpr float kViewerShrinkSeconds = 0.3f;
constexpr float kViewerGrowYSeconds = 1.3f;
constexpr float kViewerGrowXZSeconds = 0.7f;
constexpr float kViewerSettleSeconds = 0.4f;

// The human drops its old model and wears this one; with no human in the scene nobody wears it, so it goes.
void HandToPlayer(Model& model) {
    if (PlayerStateController::IsInstantiated()) {
        PlayerStateController::Instance().ChangeSkin(model);
    } else {
        engine::Destroy(&model.gameObject());
    }
}

}  // namespace

const std::vector<std::string>& SkinManager::SkinTemplateList() const {
    const bool useAlt = SettingManager::IsInstantiated() && SettingManager::Instance().UseAltSkins();
    return useAlt ? SkinTemplatesAlt : SkinTemplates;
}

// The upper bound is exclusive: rank 2 draws an index from 0 to 7, rank 3 from 0 to 18, and rank 7
// from the whole list. The two fixed bounds are not compared with the list here; GetSkin answers
// an index past its end with an error and null. The model is drawn before the colour, and swapping
// the two draws would change what a given seed produces.
Model* SkinManager::GetRandomSkin(int rank) {
    int bound = static_cast<int>(SkinTemplateList().size());
    if (rank < LowRankLimit) {
        bound = LowRankModelCount;
    } else if (rank < MidRankLimit) {
        bound = MidRankModelCount;
    }
    const int skinIndex = engine::Random::Range(0, bound);
    const int colorIndex = engine::Random::Range(0, static_cast<int>(Colors.size()));
    return GetSkin(skinIndex, colorIndex);
}

Model* SkinManager::GetSkin(int skinIndex, int colorIndex) {
    const auto& templates = SkinTemplateList();
    if (skinIndex < 0 || skinIndex >= static_cast<int>(templates.size())) {
        engine::Log::Error("There is no skin model " + std::to_string(skinIndex) + " among " +
                           std::to_string(templates.size()));
        return nullptr;
    }
    Model* model = SkinData::Instantiate(templates[static_cast<size_t>(skinIndex)]);
    // With an empty palette the model keeps the colour its prefab gave it, instead of the default
    // colour GetColorByIndex would return.
    if (model && !Colors.empty()) {
        model->SetColor(GetColorByIndex(colorIndex));
    }
    return model;
}

// A selected skin counts only when its asset is loaded; otherwise the group's first skin stands
// in, under the same condition. A non-null result therefore has a non-null Obj, which both callers
// dereference unchecked. The pointer can refer into the group's vector, so it should not be kept
// across changes to that vector.
const Corvane::User::Skin* SkinManager::ChosenSkin() const {
    auto& catalogue = Corvane::User::SkinManager::Instance();
    const std::string part = SkinManagerExtensions::CharacterSkinPart();
    const Corvane::User::Skin* skin = catalogue.GetSelectedSkin(part);
    if (skin && skin->Obj) {
        return skin;
    }
    auto* group = catalogue.GetSkinGroup(part);
    if (!group || group->Skins.empty() || !group->Skins.front().Obj) {
        return nullptr;
    }
    return &group->Skins.front();
}

Model* SkinManager::GetSelectedSkin() {
    const Corvane::User::Skin* skin = ChosenSkin();
    if (!skin) {
        engine::Log::Error("The character skins are not authored; the human keeps its model");
        return nullptr;
    }
    return SkinData::Instantiate(skin->Obj->GetSkinTemplate());
}

std::string SkinManager::GetSelectedSkinName() const {
    const Corvane::User::Skin* skin = ChosenSkin();
    return skin ? skin->Obj->GetSkinTemplate() : std::string();
}

engine::GameObject* SkinManager::FirstLiveChild(engine::Transform& viewer) {
    for (int i = 0; i < viewer.childCount(); ++i) {
        engine::GameObject& child = viewer.GetChild(i)->gameObject();
        // A child marked for destruction can still be listed under the viewer, so taking the first
        // child outright could pick a model that is already leaving.
        if (!child.IsDestroying()) return &child;
    }
    return nullptr;
}

engine::Color SkinManager::GetColorByIndex(int i) const {
    if (Colors.empty()) {
        return engine::Color();
    }
    const int count = static_cast<int>(Colors.size());
    // The second modulo brings negative indices into range, since % keeps the sign in C++. With 5
    // colours, 6 gives 1, and -1 gives (-1 + 5) % 5 = 4.
    return Colors[static_cast<size_t>(((i % count) + count) % count)];
}

Corvane::Storages::KeyValueStore& SkinManager::Kvs() {
    // The store is looked up on first use and only pointed to; this class does not own it.
    if (!kvs) {
        kvs = &Corvane::Storages::KeyValueStore::Get(StoreName);
    }
    return *kvs;
}

engine::Color SkinManager::GetSelectedColor(const engine::Color& fallback) {
    auto& store = Kvs();
    if (!store.HasKey(SelectedColorKey)) {
        return fallback;
    }
    // An unreadable value is reported by the store and stays there until the player picks a colour again.
    std::optional<StoredColor> stored = store.Get<StoredColor>(SelectedColorKey);
    if (!stored) {
        return fallback;
    }
    return engine::Color(stored->r, stored->g, stored->b, stored->a);
}

void SkinManager::SelectSkin(Corvane::User::Skin* skin, const engine::Color& color) {
    Corvane::User::SkinManager::Instance().SelectSkin(skin);
    auto& store = Kvs();
    store.Set(SelectedColorKey, StoredColor{color.r, color.g, color.b, color.a});
    store.Save();
}

void SkinManager::ChangeSkin(Model& model, const engine::Color& color) {
    model.SetColor(color);
    // The name is copied before the hand-over, because HandToPlayer may destroy the object. It is
    // used again as a prefab name for the viewer's copy, so a model's object must carry its
    // template's name.
    const std::string templateName = model.gameObject().name();
    HandToPlayer(model);
    // A second change while the viewer is still changing takes over: one model ends on the viewer.
    StopCoroutine(changeRoutine);
    // The scale tweens run apart from the routine, so stopping the routine is not enough: a
    // leftover shrink or growth would work against the new one.
    if (engine::Transform* viewer = TitleSkinViewer.Get()) engine::tween::Kill(*viewer);
    changeRoutine = StartCoroutine(SkinChangeAnimation(templateName, color));
}

void SkinManager::Init() {
    Model* model = GetSelectedSkin();
    if (!model) {
        return;
    }
    // The model's own colour is the fallback, so a player with no stored colour sees the skin as
    // its template paints it.
    ChangeSkin(*model, GetSelectedColor(model->GetColor()));
}

void SkinManager::Start() {
    StateManager::Init.OnEnd()
        .Subscribe([this](engine::rx::Unit) { StartCoroutine(DressAfterDelay()); })
        .AddTo(subscriptions);
}

void SkinManager::OnDestroy() {
    subscriptions.Dispose();
}

engine::Routine SkinManager::DressAfterDelay() {
    // Real time is used, so a slowed or stopped game clock does not hold up the dressing.
    co_await engine::SecondsRealtime{DressDelaySeconds};
    Init();
}

// Both parameters are taken by value because the routine outlives the call: a reference to
// ChangeSkin's local name would dangle after the first wait.
engine::Routine SkinManager::SkinChangeAnimation(std::string templateName, engine::Color color) {
    engine::Log::Info("check skinmanager");
    engine::Transform* viewer = TitleSkinViewer.Get();
    if (!viewer) {
        co_return;
    }
    if (!FirstLiveChild(*viewer)) {
        // Nothing shown, or the viewer is being re-dressed: nothing to shrink away.
        co_await engine::Seconds{kViewerShrinkSeconds};
    } else {
        engine::tween::Scale(*viewer, 0.0f, kViewerShrinkSeconds).SetEase(engine::Ease::InCubic);
        co_await engine::Seconds{kViewerShrinkSeconds};
        // The viewer may be destroyed during the wait, so the Ref is asked again before the raw
        // pointer is used. The check after the branches does the same for the path that only
        // waited.
        if (!TitleSkinViewer.Get()) {
            co_return;
        }
        // The child is looked up afresh, as the one seen before the wait may have gone in the
        // meantime.
        if (engine::GameObject* shown = FirstLiveChild(*viewer)) engine::Destroy(shown);
    }
    if (!TitleSkinViewer.Get()) {
        co_return;
    }
    // The copy keeps the template's own local placement under the viewer, and the colour the character wears.
    if (Model* copy = SkinData::Instantiate(templateName, viewer)) copy->SetColor(color);
    // After a shrink the viewer is at scale 0, so the new copy appears out of nothing. Height
    // takes 1.3 seconds with an elastic overshoot, while width and depth settle in 0.7.
    engine::tween::ScaleY(*viewer, 1.0f, kViewerGrowYSeconds).SetEase(engine::Ease::OutElastic);
    engine::tween::ScaleX(*viewer, 1.0f, kViewerGrowXZSeconds).SetEase(engine::Ease::OutQuint);
    engine::tween::ScaleZ(*viewer, 1.0f, kViewerGrowXZSeconds).SetEase(engine::Ease::OutQuint);
    // The routine ends 0.4 seconds into the growth, with the tweens still running. A change
    // arriving after that finds an empty handle but still has tweens to kill.
    co_await engine::Seconds{kViewerSettleSeconds};
    changeRoutine = {};
}
