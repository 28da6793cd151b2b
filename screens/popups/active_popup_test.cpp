#include "screens/popups/active_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/prefab_registry.h"
#include "engine/ui/canvas.h"
#include "framework/core/settings_object.h"
#include "framework/user/achievement_system/achievement_manager.h"
#include "framework/user/achievement_wrapper.h"
#include "match/actors/model.h"
#include "progression/skins/skin_data.h"
#include "progression/skins/skin_manager_extensions.h"
#include "progression/skins/user_skin_manager.h"
#include "screens/widgets/widget_test_support.h"

namespace {

using Corvane::User::AchievementSystem::Achievement;
using Corvane::User::AchievementSystem::AchievementManager;
using engine::testing::UiWorld;
using widgets_testing::LayoutWorld;

constexpr float kFrame = 1.0f / 60.0f;

// The popup on a canvas of its own, and code achievements whose listeners open the popup, as the achievement
// table's rows do. The character group of the skin catalogue has the skins "Penguin", "Seal" and "Walrus", each
// unlocked by the achievement of that name and wearing the model "{name}Model"; "Yeti" unlocks no skin, and
// "Ghost" unlocks a skin whose model is missing.
class ActivePopupTest : public ::testing::Test {
  protected:
    ActivePopupTest() {
        Corvane::User::SkinGroup group;
        group.Part = SkinManagerExtensions::CharacterPart;
        for (const std::string name : {"Penguin", "Seal", "Walrus", "Ghost"}) {
            const std::string model = name + "Model";
            if (name != "Ghost") {
                engine::PrefabRegistry::Register(model, [model](engine::Transform* parent) -> engine::GameObject& {
                    engine::GameObject& object = engine::GameObject::Create(model, parent);
                    object.AddComponent<Model>();
                    return object;
                });
            }
            Corvane::User::Skin skin;
            skin.Obj = std::make_shared<SkinData>();
            skin.Obj->SkinTemplate = model;
            skin.Achievement = std::make_shared<Corvane::User::AchievementWrapper>();
            group.Skins.push_back(skin);
        }
        Catalogue().SetSkinGroups({group});
        engine::RectTransform& layer = UiWorld::Element("PopupCanvas", world.widgets.canvas.transform(), {540, 960});
        layerCanvas = &layer.gameObject().AddComponent<engine::Canvas>();
        layerCanvas->overrideSorting = true;
        layerCanvas->sortingOrder = 3;
        engine::RectTransform& card = UiWorld::Element("ActivePopup", layer, {200, 220}, {150, 300});
        popup = &card.gameObject().AddComponent<ActivePopup>();
        popup->skinAnchor = &UiWorld::Element("SkinAnchor", card, {150, 150});
        popup->backLightTransform = &UiWorld::Element("Light", card, {200, 200});
        popup->textHeader = &UiWorld::Element("Header", card, {200, 40}).gameObject().AddComponent<engine::Text>();
        popup->OnAchivementUnlock.AddListener([this] { ++opened; });
        world.Begin();
    }
    ~ActivePopupTest() override {
        engine::PrefabRegistry::Clear();
        Corvane::SettingsObjects::ResetAll();
    }

    static Corvane::User::SkinManager& Catalogue() { return Corvane::User::SkinManager::Instance(); }

    // An achievement of that key that holds once reached is set, linked to the skin of that name if there is one.
    std::shared_ptr<Achievement> Make(const std::string& key, const bool& reached) {
        auto achievement = achievements.MakeNewAchievement(
            key, key + " unlocked", [&reached] { return reached; }, "");
        for (auto& skin : Catalogue().GetSkinGroup(SkinManagerExtensions::CharacterPart)->Skins) {
            if (skin.Obj->SkinTemplate == key + "Model")
                Catalogue().TryConnectAchievementAndSkin(&skin, achievement);
        }
        achievement->AddListenerOnAchieved([this](Achievement& a) { popup->OpenAchievePopup(a); });
        return achievement;
    }
    // The skin on display, or "" for none.
    std::string Shown() const {
        if (!popup->gameObject().activeSelf() || popup->skinAnchor->childCount() == 0)
            return "";
        return popup->skinAnchor->GetChild(popup->skinAnchor->childCount() - 1)->gameObject().name();
    }
    // What the popup shows frame by frame, as runs: a skin (or "" while hidden) and when it began (seconds).
    struct Run {
        std::string skin;
        float from;
    };
    std::vector<Run> Record(float seconds, const std::function<void(float)>& atEachFrame = {}) {
        std::vector<Run> runs{{Shown(), 0}};
        for (int frame = 1; frame <= static_cast<int>(seconds * 60); ++frame) {
            const float t = static_cast<float>(frame) * kFrame;
            if (atEachFrame)
                atEachFrame(t);
            world.widgets.ui.Frame();
            if (Shown() != runs.back().skin)
                runs.push_back({Shown(), t});
        }
        return runs;
    }

    LayoutWorld world{false};
    AchievementManager achievements = AchievementManager::Get(AchievementManager::defaultKvsKey);
    engine::Canvas* layerCanvas = nullptr;
    ActivePopup* popup = nullptr;
    int opened = 0;
};

TEST_F(ActivePopupTest, AchievementsUnlockedTogetherShowTheirSkinsInOrderTwoSecondsEachThenThePopupHides) {
    bool reached = false;
    bool lateReached = false;
    Make("Seal", reached);
    Make("Yeti", reached);
    Make("Ghost", reached);
    Make("Penguin", reached);
    Make("Walrus", lateReached);
    EXPECT_FALSE(popup->gameObject().activeSelf());

    reached = true;
    achievements.CheckAllAchievement();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(popup->gameObject().activeSelf());

    // Walrus is achieved while Penguin shows: it joins the queue without opening the popup again.
    bool late = false;
    const std::vector<Run> runs = Record(7.5f, [&](float t) {
        if (!late && t > 3) {
            late = lateReached = true;
            achievements.CheckAllAchievement();
        }
    });
    EXPECT_EQ(opened, 1);

    // Yeti and Ghost have nothing to show and are dropped.
    const std::vector<Run> expected = {{"SealModel", 0}, {"PenguinModel", 2}, {"WalrusModel", 4}, {"", 6}};
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].skin, expected[i].skin);
        EXPECT_NEAR(runs[i].from, expected[i].from, 1.5f * kFrame);
    }
    EXPECT_EQ(popup->QueuedCount(), 0u);
    world.widgets.ui.Frame();
    EXPECT_EQ(popup->skinAnchor->childCount(), 0);  // every model shown is gone

    // A later unlock opens the popup again.
    popup->OpenAchievePopup(*achievements.Achievements().front());
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(Shown(), "SealModel");
}

TEST_F(ActivePopupTest, TheModelStandsTurnedAndScaledUnderTheAnchorAndThePopupSpringsBackToItsPlace) {
    bool reached = true;
    Make("Seal", reached);
    achievements.CheckAllAchievement();
    engine::Transform& model = *popup->skinAnchor->GetChild(0);
    EXPECT_EQ(model.localPosition(), ActivePopup::ModelPosition);
    EXPECT_NEAR(model.localScale().x, ActivePopup::ModelScale, 1e-4f);
    EXPECT_NEAR(popup->transform().localPosition().x, 150 - ActivePopup::SlideWidth * ActivePopup::SlideInShare, 1e-3f);
    const float lightBefore = popup->backLightTransform->localEulerAngles().z;
    world.widgets.ui.Frames(90);
    EXPECT_NEAR(popup->transform().localPosition().x, 150, 0.5f);
    EXPECT_NE(popup->backLightTransform->localEulerAngles().z, lightBefore);
}

TEST_F(ActivePopupTest, ItsCanvasSortsAboveTheResultScreenOnlyDuringResult) {
    using S = StateManager;
    for (S::State* next : {&S::Matching, &S::CountDown, &S::Game, &S::Success, &S::Result})
        LayoutWorld::Shift(*next);
    ASSERT_EQ(S::Current(), &S::Result);
    EXPECT_EQ(layerCanvas->sortingOrder, ActivePopup::ResultSortingOrder);
    LayoutWorld::Shift(S::Back);
    EXPECT_EQ(layerCanvas->sortingOrder, 3);
}

}  // namespace
