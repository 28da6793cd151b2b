// The skin screen on the real scene: opened from the title's skin button in either layout, paged by swipes,
// a locked skin previewed as a silhouette with its achievement's text and progress, a colour chosen and the skin
// worn through the use button, all through pointer events on the screen's own buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/platform/platform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "framework/user/achievement_system/achievement_manager.h"
#include "game/testing/game_scene_fixture.h"
#include "game/testing/offscreen_screen.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/model.h"
#include "match/flow/lang_localizer.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "progression/skins/skin_manager.h"
#include "progression/skins/user_skin_manager.h"
#include "screens/skins/skin_ui.h"
#include "screens/title/title_ui.h"
#include "screens/widgets/tab_dot.h"
#include "services/ads/ad_manager.h"

namespace {

using S = StateManager;
using json = engine::Json;
using Registry = Corvane::User::AchievementSystem::AchievementManager;

constexpr const char* kOldSkinButton = "Canvas/TitleUI/OldUI/SkinButton";
constexpr const char* kNewSkinButton = "Canvas/TitleUI/NewUI/SkinButton";
// Fresh installs own only the default skin; these tests have won ten first places, which unlocks this one.
constexpr const char* kEarnedRow = "champTotal10";
constexpr const char* kEarnedModel = "Fox";

class SkinScenarioTest : public GameSceneFixture {
  protected:
    void SetUp() override {}
    void BeforeSceneLoads() override {
        UseSdkSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}, {"values", values}}}});
        Corvane::Storages::KeyValueStore& rows = Store(Registry::StoreName("__Default"));
        rows.Set(Registry::EntryKey("Default", kEarnedRow), json{{"isAchieved", true}});
        rows.Save();
        engine::Platform::Values().systemLanguage = systemLanguage;
    }
    void Launch(bool levelLayout) {
        values = {{"enable_level_setting", levelLayout}};
        GameSceneFixture::SetUp();
        RunSeconds(1.0f);
        ASSERT_EQ(S::Current(), &S::Title);
        ui = &SkinUI::Instance();
    }
    void OpenFromTitle(const char* button) {
        ASSERT_TRUE(Shown(Find(button))) << button;
        ASSERT_TRUE(Tap(button));
        ASSERT_TRUE(WaitForState(S::SkinUI, 1));
        RunSeconds(0.5f);
        ASSERT_TRUE(Shown(ui->screen.Get()));
    }
    int EntryOf(const std::string& skinName) const {
        for (size_t i = 0; i < ui->skinDataList.size(); ++i) {
            if (ui->skinDataList[i].SkinName == skinName)
                return static_cast<int>(i);
        }
        return -1;
    }
    NewSelectSkin& Tile(int index) const { return *ui->NewSelectSkins.at(static_cast<size_t>(index)); }
    static bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }
    static bool Shown(const engine::Component* c) { return c && Shown(&c->gameObject()); }
    static bool AllBlack(const Model& model) {
        for (engine::Renderer* renderer : model.gameObject().GetComponentsInChildren<engine::Renderer>(true)) {
            for (engine::Material* material : renderer->materials()) {
                if (!(material->color() == engine::Color::Black()))
                    return false;
            }
        }
        return true;
    }
    // The model on the human's body.
    Model* Worn() const {
        BallHolderController* human = GameRuleController::Instance().Player();
        for (Model* model : scene.FindObjectsOfType<Model>(true)) {
            if (model->controller.Get() == human && !model->IsDestroying())
                return model;
        }
        return nullptr;
    }

    json values = json::object();
    const char* systemLanguage = "en";
    SkinUI* ui = nullptr;
};

// The grid's coin button offers the largest reward value and pays it once its rewarded advertisement is watched.
TEST_F(SkinScenarioTest, TheCoinButtonPaysItsOfferedCoinsForAWatchedAdvertisement) {
    Launch(true);
    auto& ads = Corvane::Ads::AdManager::Instance();
    for (int i = 0; i < 30 * 60 && !ads.IsRewardBasedVideoLoaded(); ++i)
        RunFrames(1);
    ASSERT_TRUE(ads.IsRewardBasedVideoLoaded());
    OpenFromTitle(kNewSkinButton);
    ::RewardCoinButton* button = ui->RewardCoinButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Shown(button));
    ASSERT_TRUE(button->IsShowEnabled);
    const int offered = button->Coin;
    const auto values = RewardCoinButton::Coins();
    EXPECT_EQ(offered, *std::max_element(values.begin(), values.end()));
    ASSERT_GT(offered, 0);
    const int before = ScoreManager::Instance().CoinCount();
    Tap(*button);
    for (int i = 0; i < 10 * 60 && ScoreManager::Instance().CoinCount() == before; ++i)
        RunFrames(1);
    EXPECT_EQ(ScoreManager::Instance().CoinCount(), before + offered);
    RunSeconds(2.0f);
    EXPECT_EQ(ScoreManager::Instance().CoinCount(), before + offered) << "paid once";
}

TEST_F(SkinScenarioTest, TheGridPagesByTierPreviewsALockedSkinAsASilhouetteAndTheUseButtonWearsTheChosenColour) {
    Launch(true);
    OpenFromTitle(kNewSkinButton);
    EXPECT_FALSE(Shown(TitleUI::Instance().gameObject().transform().Find("NewUI")));
    // Four tiers of the character group, one page each; the grid opens on the first.
    EXPECT_EQ(ui->PageCount(), 4);
    EXPECT_EQ(ui->PageIndex(), 0);
    ASSERT_EQ(ui->NewSelectSkins.size(), ui->skinDataList.size());

    // A locked skin: its silhouette, its achievement's text and progress, and no use button.
    const int locked = EntryOf("champTotal30");
    ASSERT_GE(locked, 0);
    ASSERT_EQ(Tile(locked).State, NewSelectSkinState::Locked);
    Tap(*Tile(locked).LockedButton());
    ASSERT_NE(ui->SkinModel.Get(), nullptr);
    EXPECT_TRUE(AllBlack(*ui->SkinModel));
    EXPECT_TRUE(Shown(ui->achievementGaugeNew.Get()));
    EXPECT_EQ(ui->achievementGaugeNew->descriptionText->text(), LangLocalizer::Loc("skin.firstplaceNtimes", "30"));
    EXPECT_EQ(ui->achievementGaugeNew->ratioText->text(), "0 / 30");
    EXPECT_FALSE(Shown(ui->skinSelectedButton.Get()));
    EXPECT_FALSE(Shown(ui->ColorSelectorBase.Get()));

    // The earned skin: previewed in colour; the palette's third colour, then use.
    const int earned = EntryOf(kEarnedRow);
    ASSERT_GE(earned, 0);
    ASSERT_EQ(Tile(earned).State, NewSelectSkinState::UnLocked);
    Tap(*Tile(earned).UnLockedButton());
    EXPECT_EQ(Tile(earned).State, NewSelectSkinState::Selected);
    EXPECT_FALSE(Shown(ui->achievementGaugeNew.Get()));
    ASSERT_TRUE(Shown(ui->skinSelectedButton.Get()));
    EXPECT_TRUE(ui->skinSelectedButton->IsEnabled());
    ASSERT_TRUE(Shown(ui->ColorSelectorBase.Get()));
    ASSERT_EQ(ui->ColorSelectButtons.size(), ::SkinManager::Instance().Colors.size());
    const engine::Color third = ::SkinManager::Instance().Colors[2];
    Tap(*ui->ColorSelectButtons[2]);
    EXPECT_TRUE(ui->SkinModel->GetColor() == third);
    Tap(*ui->skinSelectedButton);
    RunSeconds(0.5f);

    // Worn by the character, stored, and the use button dimmed for the skin already worn.
    ASSERT_NE(Worn(), nullptr);
    EXPECT_EQ(Worn()->gameObject().name(), kEarnedModel);
    EXPECT_TRUE(Worn()->GetColor() == third);
    EXPECT_EQ(::SkinManager::Instance().GetSelectedSkinName(), kEarnedModel);
    EXPECT_TRUE(::SkinManager::Instance().GetSelectedColor(engine::Color::Clear()) == third);
    EXPECT_FALSE(ui->skinSelectedButton->IsEnabled());
    EXPECT_TRUE(Shown(Tile(earned).selectedImageSelect.Get()));

    // Back on the title the character still wears it.
    ASSERT_TRUE(Tap("Canvas/SkinUI/Screen/Wrap/BackButton"));
    ASSERT_TRUE(WaitForState(S::Title, 1));
    RunSeconds(0.5f);
    EXPECT_FALSE(Shown(ui->screen.Get()));
    EXPECT_TRUE(Shown(TitleUI::Instance().gameObject().transform().Find("NewUI")));
    ASSERT_NE(Worn(), nullptr);
    EXPECT_EQ(Worn()->gameObject().name(), kEarnedModel);
}

TEST_F(SkinScenarioTest, ASwipeTurnsOnePageAndHidesTheModelsOfTheTilesItLeaves) {
    Launch(true);
    OpenFromTitle(kNewSkinButton);
    const engine::Vector2 centre = ScreenCentre(*ui->scrollSnap);
    const engine::Vector2 step{centre.x * 0.5f, 0};
    Drag(centre + step, centre - step, 0.2f);
    RunSeconds(1.5f);
    EXPECT_EQ(ui->PageIndex(), 1);
    // The first tier's tiles are off the view: their models are hidden; the second tier's are shown.
    EXPECT_FALSE(Shown(Tile(0).LockedButton()->Cap.Get()));
    const int secondTier = EntryOf("champion");
    ASSERT_GE(secondTier, 0);
    EXPECT_TRUE(Shown(Tile(secondTier).LockedButton()->Cap.Get()));
    // A second swipe back returns to the first page.
    Drag(centre - step, centre + step, 0.2f);
    RunSeconds(1.5f);
    EXPECT_EQ(ui->PageIndex(), 0);
}

TEST_F(SkinScenarioTest, TheCarouselSelectButtonWearsThePageShownAndReturnsToTheTitle) {
    Launch(false);
    OpenFromTitle(kOldSkinButton);
    ASSERT_FALSE(ui->skinDataList.empty());
    EXPECT_EQ(ui->currentIndex, 0);  // the default skin is worn
    const int earned = EntryOf(kEarnedRow);
    ASSERT_GE(earned, 0);
    // Page by page to the earned skin.
    const engine::Vector2 centre = ScreenCentre(*ui->scrollSnap);
    const engine::Vector2 step{centre.x * 0.3f, 0};
    for (int page = 0; page < earned && ui->currentIndex < earned; ++page) {
        Drag(centre + step, centre - step, 0.5f);
        RunSeconds(1.5f);
    }
    ASSERT_EQ(ui->currentIndex, earned);
    ASSERT_TRUE(Shown(ui->SelectSkinButton.Get()));
    Tap(*ui->SelectSkinButton);
    ASSERT_TRUE(WaitForState(S::Title, 1));
    RunSeconds(0.5f);
    ASSERT_NE(Worn(), nullptr);
    EXPECT_EQ(Worn()->gameObject().name(), kEarnedModel);
    EXPECT_EQ(Corvane::User::SkinManager::Instance().GetSelectedSkin("Character")->Name, kEarnedRow);
}

}  // namespace

// The skin screen drawn in each layout and language, saved for a look (TUNDRIX_SCREENSHOT_DIR, else a folder under
// the system's temporary folder) and checked for its tiles or its page where they stand.

namespace {

struct ShotCase {
    bool levelLayout;
    const char* code;
};

class SkinScreenshotTest : public SkinScenarioTest, public ::testing::WithParamInterface<ShotCase> {
  protected:
    std::vector<uint8_t> Shoot() {
        return offscreen.Shot(GetParam().levelLayout ? "skins-grid" : "skins-carousel", GetParam().code);
    }
    // The colour drawn at a share of a widget's width and height from its lower left corner.
    static engine::Color At(const std::vector<uint8_t>& rgba, const engine::Component& widget, float across, float up) {
        return OffscreenScreen::At(rgba, widget, across, up);
    }
    static bool Near(const engine::Color& a, const engine::Color& b) { return OffscreenScreen::Near(a, b); }

    OffscreenScreen offscreen{scene, loop, presentation};
};

TEST_P(SkinScreenshotTest, TheScreenShowsItsTilesOrItsPageWithTheirTexts) {
    // The achievements' texts are made in the language of the launch.
    systemLanguage = GetParam().code;
    Launch(GetParam().levelLayout);
    if (!offscreen.Draw())
        GTEST_SKIP() << "no offscreen OpenGL: " << offscreen.why();
    OpenFromTitle(GetParam().levelLayout ? kNewSkinButton : kOldSkinButton);
    if (GetParam().levelLayout) {
        // A locked skin previewed, so its hint shows under the silhouette.
        Tap(*Tile(EntryOf("champTotal30")).LockedButton());
        RunSeconds(0.5f);
        const auto rgba = Shoot();
        // The worn skin's raised tile, an unlocked one and a locked one, at their caps' right edge away from the
        // models.
        EXPECT_TRUE(Near(At(rgba, *Tile(0).SelectedButton()->Cap, 0.9f, 0.8f), {1.0f, 0.85f, 0.35f, 1}));
        EXPECT_TRUE(
            Near(At(rgba, *Tile(EntryOf(kEarnedRow)).UnLockedButton()->Cap, 0.9f, 0.8f), {0.93f, 0.96f, 1.0f, 1}));
        EXPECT_TRUE(Near(At(rgba, *Tile(1).LockedButton()->Cap, 0.9f, 0.8f), {0.55f, 0.6f, 0.68f, 1}));
        EXPECT_NE(ui->achievementGaugeNew->descriptionText->text(), "");
    } else {
        RunSeconds(0.5f);
        const auto rgba = Shoot();
        EXPECT_TRUE(
            Near(At(rgba, *ui->SelectSkinButton->transform().GetChild(0)->gameObject().GetComponent<engine::Image>(),
                    0.05f, 0.5f),
                 {0.33f, 0.85f, 0.42f, 1}));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SkinScreenshotTest,
                         ::testing::Values(ShotCase{true, "en"}, ShotCase{true, "ja"}, ShotCase{true, "zh"},
                                           ShotCase{false, "en"}, ShotCase{false, "ja"}, ShotCase{false, "zh"}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                             return std::string(info.param.levelLayout ? "Grid" : "Carousel") + "In" + info.param.code;
                         });

}  // namespace

// The skin screen carries the page dots; nothing in the game makes them yet, so the row stays empty until a pager
// prepares it, and then the dots stand in the row with the shown page marked.
TEST_F(SkinScenarioTest, ThePageDotsStandUnderTheScrollViewEmptyUntilAPagerPreparesThem) {
    Launch(true);
    OpenFromTitle(kNewSkinButton);
    engine::GameObject* row = Find("Canvas/SkinUI/Screen/Wrap/TabDot");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Shown(row));
    TabDot& dots = TabDot::Instance();
    EXPECT_EQ(&dots.gameObject(), row);
    EXPECT_EQ(row->transform().childCount(), 0);

    dots.Prepare(3);
    dots.UpdateState(2);
    ASSERT_EQ(dots.dotList.size(), 3u);
    EXPECT_EQ(row->transform().childCount(), 3);
    EXPECT_EQ(dots.dotList[0]->Image()->color(), DotImage::kUnselectedColor);
    EXPECT_EQ(dots.dotList[2]->Image()->color(), engine::Color::White());
    EXPECT_TRUE(Shown(dots.dotList[2].Get()));
}
