// The real scene, started as the program starts it: a rise of the rank opens the rank-up popup when the title
// comes back and its own button closes it; the first win opens the achievement popup with the champion's skin; the
// roulette opened from the tournament screen spins on its start button and grants what it drew; each of its sectors
// carries its own icon and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "game/testing/game_scene_fixture.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "engine/ui/rect_transform.h"
#include "progression/roulette/roulette_part.h"
#include "progression/roulette/roulette_ui.h"
#include "progression/skins/skin_manager_extensions.h"
#include "progression/skins/user_skin_manager.h"
#include "screens/popups/active_popup.h"
#include "screens/popups/rank_up_popup.h"

namespace {

using S = StateManager;

// Each test starts on a scene that has already run for one second. The tests set scores, enemy
// numbers and random seeds directly on the live objects, then drive the screens through taps and
// state changes.
class PopupsScenarioTest : public GameSceneFixture {
  protected:
    // Whether two widgets' rectangles on the screen share any area.
    static bool Overlap(const engine::Transform& a, const engine::Transform& b) {
        // Both transforms must be RectTransforms, since the cast is unchecked. Corners 0 and 2 are
        // used as the minimum and maximum, which holds for upright rectangles but not for turned
        // ones.
        const auto p = static_cast<const engine::RectTransform&>(a).GetWorldCorners();
        const auto q = static_cast<const engine::RectTransform&>(b).GetWorldCorners();
        // The comparisons are strict, so touching edges do not count: spans 0 to 10 and 10 to 20
        // give 10 < 10, which is false.
        return p[0].x < q[2].x && q[0].x < p[2].x && p[0].y < q[2].y && q[0].y < p[2].y;
    }
    void BeforeSceneLoads() override {
        // The fetch takes 0.2 s, well inside the second that SetUp runs.
        UseSdkSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}}}});
    }
    void SetUp() override {
        GameSceneFixture::SetUp();
        RunSeconds(1.0f);
    }
};

TEST_F(PopupsScenarioTest, TheFirstWinOpensTheAchievementPopupWithTheModelOfTheChampionSkin) {
    ASSERT_EQ(S::Current(), &S::Title);
    ActivePopup* popup = scene.FindObjectOfType<ActivePopup>(true);
    ASSERT_NE(popup, nullptr);
    std::string championModel;
    // The model name is looked up in the skin list by the skin's own name, so a new model for that
    // skin needs no change here.
    for (const auto& skin : *SkinManagerExtensions::GetCharacterSkinList(Corvane::User::SkinManager::Instance())) {
        if (skin.Name == "champion")
            championModel = skin.Obj->GetSkinTemplate();
    }
    ASSERT_FALSE(championModel.empty());

    GameRuleController& rules = GameRuleController::Instance();
    // With a single enemy, the one knock-out below wins the match.
    rules.defaultEnemyNum = 1;
    rules.CheckRankEnemyNum(false);
    ASSERT_TRUE(Tap("Canvas/TitleUI/OldUI/StartGameButton"));
    ASSERT_TRUE(WaitForState(S::Game, 5));
    BallHolderController& bot = *rules.ActiveEnemies().front();
    bot.LifeCount = 0;
    bot.Fall();
    // No frames are run by the test between the fall and this check: the win must switch the state
    // within the call itself.
    ASSERT_EQ(S::Current(), &S::Success);
    // One frame after the win the popup must still be closed; two frames later, three in all, it
    // must be open.
    RunFrames(1);
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "the row reacts two frames after the win";
    RunFrames(2);
    ASSERT_TRUE(popup->gameObject().activeSelf());
    // Once the victory ribbon has dropped into place (0.4 s), the popup stands clear of it and of the praise banner
    // that the last knock-out brings up.
    RunSeconds(0.5f);
    for (const char* other : {"Canvas/SuccessUI/Header", "Canvas/InGameUI/IngamePraisePopup"}) {
        const engine::GameObject* widget = Find(other);
        ASSERT_NE(widget, nullptr) << other;
        EXPECT_FALSE(Overlap(popup->transform(), widget->transform())) << other;
    }
    std::vector<std::string> shown;
    // Allows up to 1200 frames, 20 s at 60 a second, and stops early once the popup closes itself.
    for (int frame = 0; frame < 60 * 20 && popup->gameObject().activeSelf(); ++frame) {
        engine::Transform& anchor = *popup->skinAnchor;
        if (anchor.childCount() > 0) {
            // The last child under the anchor is taken as the model on show.
            const std::string name = anchor.GetChild(anchor.childCount() - 1)->gameObject().name();
            // A name is added only when it differs from the last one, so frames showing A, A, B
            // leave A, B.
            if (shown.empty() || shown.back() != name)
                shown.push_back(name);
        }
        RunFrames(1);
    }
    // The popup may show other models too; the champion's only has to be among them.
    EXPECT_NE(std::find(shown.begin(), shown.end(), championModel), shown.end());
}

TEST_F(PopupsScenarioTest, ARiseOfTheRankOpensThePopupOnTheNextTitleAndItsButtonClosesIt) {
    ASSERT_EQ(S::Current(), &S::Title);
    RankUpPopup* popup = scene.FindObjectOfType<RankUpPopup>(true);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(scene.FindObjectOfType<ActivePopup>(true), nullptr);
    EXPECT_FALSE(popup->gameObject().activeSelf());

    ScoreManager& score = ScoreManager::Instance();
    // Makes the present rank the starting point, so that the experience added next counts as a
    // rise.
    score.prevRank = score.Rank();
    score.AddExp(30, false);
    ASSERT_GT(score.Rank(), score.prevRank);
    // The popup opens on entering the title, so the title has to be left and entered again.
    S::Instance().ShiftTo(S::SettingUI);
    S::Instance().ShiftTo(S::Title);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    RunSeconds(3.0f);

    ASSERT_TRUE(Tap("Canvas/RankUpView/RankUpPopup/CloseButton"));
    RunSeconds(0.7f);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(PopupsScenarioTest, TheRouletteSpinsOnItsStartButtonAndGrantsTheRewardItDrew) {
    RouletteUI* roulette = scene.FindObjectOfType<RouletteUI>(true);
    ASSERT_NE(roulette, nullptr);
    ASSERT_EQ(roulette->Rewards().size(), roulette->rewardsForTest.size());
    ScoreManager& score = ScoreManager::Instance();
    score.currentExp = 50;
    // Experience and lives are both read before the spin, because the draw may grant either.
    const int expBefore = score.Exp();
    const int livesBefore = roulette->player->LifeCount;

    S::Instance().ShiftTo(S::TournamentUI);
    S::Instance().ShiftTo(S::RouletteUI);
    EXPECT_TRUE(roulette->gameObject().activeSelf());
    RunSeconds(1.5f);
    // Seeded right before the tap, after the scene has run its frames, so random numbers used
    // earlier cannot shift the draw and each run gives the same one.
    engine::Random::InitState(5);
    Tap(*roulette->StartSpinButton);
    ASSERT_TRUE(roulette->IsSpinning());
    // Long enough for the wheel to come to rest; the reward is judged only after that.
    RunSeconds(9.0f);
    EXPECT_FALSE(roulette->IsSpinning());
    const bool gotExp = score.Exp() > expBefore;
    const bool gotLife = roulette->player->LifeCount == livesBefore + 1;
    // On two bools, unequal means one and only one is true: no reward and a double reward both
    // fail.
    EXPECT_NE(gotExp, gotLife);  // exactly one reward
    RunSeconds(2.0f);
    Tap(*roulette->rewardFullView->EndButton);
    EXPECT_EQ(S::Current(), &S::Title);
}

TEST_F(PopupsScenarioTest, EachRouletteSectorCarriesItsIconAndTextsInsideItsOwnSlice) {
    RouletteUI* roulette = scene.FindObjectOfType<RouletteUI>(true);
    ASSERT_NE(roulette, nullptr);
    S::Instance().ShiftTo(S::TournamentUI);
    S::Instance().ShiftTo(S::RouletteUI);
    RunFrames(2);
    engine::Transform& wheel = *roulette->rouletteRotaterBase;
    const engine::Vector3 centre = wheel.position();
    // Clockwise degrees from the wheel's top, in the wheel's own turn: where a piece stands on the wheel.
    auto slot = [&](const engine::Component& piece) {
        const auto corners = static_cast<const engine::RectTransform&>(piece.transform()).GetWorldCorners();
        // The midpoint of two opposite corners is the rectangle's centre however far the piece is
        // turned.
        const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        // Undoing the wheel's rotation gives the same angle wherever the wheel happens to stand.
        const engine::Vector3 local = glm::inverse(wheel.rotation()) * (middle - centre);
        // With x passed first, atan2 measures clockwise from the top: a point to the right (1, 0)
        // gives 90, and one to the left (-1, 0) gives -90, which the next line turns into 270.
        float degrees = std::atan2(local.x, local.y) * 180.0f / 3.14159265f;
        return degrees < 0 ? degrees + 360 : degrees;
    };
    const auto& rows = roulette->Rewards();
    int sectors = 0;
    for (int i = 0; i < wheel.childCount(); ++i) {
        RoulettePart* part = wheel.GetChild(i)->gameObject().GetComponent<RoulettePart>();
        // Children without a RoulettePart do not advance the sector number, so the parts are
        // paired with the reward rows by their order alone.
        if (!part)
            continue;
        const auto& row = rows[static_cast<size_t>(sectors++)];
        // A row with accumulationProb 0.25 and probability 0.25 spans 90 to 180 degrees, with its
        // middle at 135.
        const float from = 360 * row.accumulationProb;
        const float to = 360 * (row.accumulationProb + row.probability);
        for (const engine::Component* piece :
             {static_cast<const engine::Component*>(part->icon.Get()), static_cast<const engine::Component*>(
                                                                           part->message.Get())}) {
            const float at = slot(*piece);
            EXPECT_GT(at, from) << "sector " << sectors - 1 << " " << piece->gameObject().name();
            EXPECT_LT(at, to) << "sector " << sectors - 1 << " " << piece->gameObject().name();
            EXPECT_NEAR(at, (from + to) / 2, 1.0f) << "at the sector's middle";
        }
    }
    // Catches a reward row that got no sector, which the loop alone would miss.
    EXPECT_EQ(sectors, static_cast<int>(rows.size()));
}

}  // namespace
