/*
 * Drives the statistics screen through the state machine and checks its row texts, the moment they
 * are rewritten and the panel's place during and after a slide. The fixture builds the screen by
 * hand with the references a scene would give it, then lets the world begin. Tests move time on
 * with Wait, and use Restart when a new score keeper has to read values written straight into the
 * store.
 */
#include "screens/statistics/statistics_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprites.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/key_value_store.h"
#include "screens/rank/rank_icons.h"
#include "screens/widgets/widget_test_support.h"

namespace {

using S = StateManager;
using engine::testing::UiWorld;
using widgets_testing::LayoutWorld;

constexpr float kAuthoredX = 0;

// A row: its label left, its value right.
engine::GameObject& Row(engine::Transform* parent) {
    // The fixture hands this function over as elementTemplate. AddElement looks for a
    // StatisticsElement on the object it gets, so that component has to be on the row's root.
    engine::RectTransform& rect = UiWorld::Element("Row", *parent, {480, 60});
    auto& row = rect.gameObject().AddComponent<StatisticsElement>();
    row.Key = &UiWorld::Element("Key", rect, {300, 60}, {-90, 0}).gameObject().AddComponent<engine::Text>();
    row.Value = &UiWorld::Element("Value", rect, {160, 60}, {160, 0}).gameObject().AddComponent<engine::Text>();
    return rect.gameObject();
}

// The state machine, the settings, the score keeper and the rank icons, with the statistics screen whose panel is
// authored at x = 0; the tweens run.
class StatisticsUITest : public ::testing::Test {
protected:
    StatisticsUITest() {
        auto& icons = engine::GameObject::Create("RankIcons").AddComponent<RankIcons>();
        // One icon per rank index, from 0 to kRankIconCount - 1, pushed in order so that an icon's
        // place in the list equals its index.
        for (int r = 0; r < engine::Sprites::kRankIconCount; ++r) icons.rankIcons.push_back(engine::Sprites::RankIcon(r));
        engine::RectTransform& root = UiWorld::Element("StatisticsUI", world.widgets.canvas.transform(), {540, 960});
        ui = &root.gameObject().AddComponent<StatisticsUI>();
        engine::RectTransform& base = UiWorld::Element("Base", root, {500, 900}, {kAuthoredX, 0});
        ui->Base = &base;
        ui->elementBase = &UiWorld::Element("Rows", base, {480, 800});
        ui->elementTemplate = Row;
        ui->BackButton = &world.widgets.MakeButton("Back", {-200, 400});
        ui->BackButtonPanel = &world.widgets.MakeButton("BackPanel", {0, -440});
        // Begin follows the assignments because Start builds the rows from elementTemplate and
        // wires the buttons it finds set.
        world.Begin();
    }

    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        // The row is used without a check, so these helpers need a template that gave each entry a
        // row with both texts.
        for (const auto& e : ui->Elements()) labels.push_back(e.uiInstance->Key->text());
        return labels;
    }
    std::vector<std::string> Values() const {
        std::vector<std::string> values;
        for (const auto& e : ui->Elements()) values.push_back(e.uiInstance->Value->text());
        return values;
    }
    float BaseX() const { return ui->Base->localPosition().x; }
    bool Shown() const { return ui->gameObject().activeSelf(); }
    // Counts 60 frames to a second. Adding 0.5 before the cast rounds to the nearest frame: 0.25 s
    // gives 15.5, cut to 15, and a product just under a whole number does not lose a frame.
    void Wait(float seconds) { world.widgets.ui.Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    // The score keeper of the next run, reading what the store holds now.
    void Restart() {
        engine::Destroy(&ScoreManager::Instance().gameObject());
        // A frame runs after the removal and another after the creation, so the old keeper is
        // dealt with before the new one is made and read.
        world.widgets.ui.Frame();
        engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
        world.widgets.ui.Frame();
    }

    LayoutWorld world{false};
    StatisticsUI* ui = nullptr;
};

// The label of the best order is the one the remote switch chose at the first title (by default "Highest rank").
TEST_F(StatisticsUITest, AFirstLaunchShowsElevenRowsOfStartingValuesUnderTheirLabels) {
    S::Instance().ShiftTo(S::StatisticsUI);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Rank", "Number of plays", "Highest rank", "Number of wins",
                                                  "Total EXP", "Total kills", "Max kills in one game",
                                                  "Max size of a snowball", "Total distance you moved",
                                                  "Max distance you launched an enemy",
                                                  "Total distance you launched an enemy"}));
    // The best order starts at 10, not 0, as a lower place is the better one.
    EXPECT_EQ(Values(), (std::vector<std::string>{"Bronze I", "0", "10", "0", "0", "0", "0", "x0.0", "0.0m", "0.0m",
                                                  "0.0m"}));
    // The rows stand under their parent, in display order.
    ASSERT_EQ(ui->elementBase->childCount(), 11);
    // Index 4 stands for the order: the fifth child must be the very object held by the fifth
    // entry.
    EXPECT_EQ(&ui->elementBase->GetChild(4)->gameObject(), &ui->Elements()[4].uiInstance->gameObject());
}

TEST_F(StatisticsUITest, TheRowsShowTheStoredStatisticsRoundedToATenthAtTheNextOpening) {
    auto& store = Corvane::Storages::KeyValueStore::Get(ScoreManager::StoreName);
    store.Set(ScoreManager::Keys::exp, 48950);  // past the legend tier: the first top-tier step held
    store.Set(ScoreManager::Keys::bestOrder, 3);
    store.Set(ScoreManager::Keys::topCount, 7);
    store.Set(ScoreManager::Keys::totalKill, 42);
    store.Set(ScoreManager::Keys::ballSizeRate, 2.25f);  // a true half: away from zero
    store.Set(ScoreManager::Keys::runLength, 1234.56f);
    // 12.04 rounds down to 12.0, while 0.05 as a float lies slightly above the half and so becomes
    // 0.1.
    store.Set(ScoreManager::Keys::maxBlowDistance, 12.04f);
    store.Set(ScoreManager::Keys::totalBlowDistance, 0.05f);
    auto& records = Corvane::StageSystem::StageScoreManager::Default();
    // Three starts give the play count of 3, and the 5 passed to Success comes back as the most
    // kills in one game.
    for (int i = 0; i < 3; ++i) records.StartStage(ScoreManager::AllMatchesStage);
    records.Success(ScoreManager::AllMatchesStage, 5, 0);
    Restart();

    S::Instance().ShiftTo(S::StatisticsUI);
    EXPECT_EQ(Values(), (std::vector<std::string>{"Mythic 2", "3", "3", "7", "48950", "42", "5", "x2.3", "1234.6m",
                                                  "12.0m", "0.1m"}));

    LangLocalizer::SetLangByUser(LangLocalizer::Japanese);
    EXPECT_EQ(Labels()[1], "Number of plays");  // rewritten only when the screen opens
    // Leaving and entering again runs Open, whose Refresh fetches labels and values in the new
    // language.
    S::Instance().ShiftTo(S::Title);
    S::Instance().ShiftTo(S::StatisticsUI);
    EXPECT_EQ(Labels()[1], "プレイ回数");
    EXPECT_EQ(Values()[0], "ミシック 2");
}

TEST_F(StatisticsUITest, ThePanelWaitsHiddenToTheRightSlidesInAndBackControlsReturnToTheTitle) {
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(BaseX(), kAuthoredX + StatisticsUI::HiddenX);
    // Both buttons go through the same full cycle; the second pass relies on the first having
    // ended hidden at HiddenX.
    for (engine::Button* back : {ui->BackButton.Get(), ui->BackButtonPanel.Get()}) {
        S::Instance().ShiftTo(S::StatisticsUI);
        EXPECT_TRUE(Shown());
        Wait(0.25f);
        EXPECT_LT(BaseX(), StatisticsUI::HiddenX - 100);  // on its way
        // Together the waits are 15 + 18 = 33 frames, just past the 30 that a slide of 0.5 s
        // takes.
        Wait(0.3f);
        EXPECT_FLOAT_EQ(BaseX(), StatisticsUI::ShownX);
        back->onClick.Invoke();
        EXPECT_EQ(S::Current(), &S::Title);
        Wait(0.25f);
        EXPECT_TRUE(Shown());  // still sliding out
        Wait(0.3f);
        EXPECT_FALSE(Shown());
        EXPECT_FLOAT_EQ(BaseX(), StatisticsUI::HiddenX);
    }
}

TEST_F(StatisticsUITest, OpeningAndClosingQuicklyEndsWhereTheLastRequestAims) {
    // The pauses are all shorter than the 0.5 s slide, so each request interrupts one early,
    // halfway or near its end.
    for (float back : {0.05f, 0.25f, 0.45f}) {
        S::Instance().ShiftTo(S::StatisticsUI);
        Wait(back);
        S::Instance().ShiftTo(S::Title);
        Wait(back);
        S::Instance().ShiftTo(S::StatisticsUI);
        // 0.6 s is 36 frames, enough for a whole slide started by the last request.
        Wait(0.6f);
        EXPECT_TRUE(Shown()) << back;
        EXPECT_FLOAT_EQ(BaseX(), StatisticsUI::ShownX) << back;
        S::Instance().ShiftTo(S::Title);
        Wait(0.6f);
        EXPECT_FALSE(Shown()) << back;
        EXPECT_FLOAT_EQ(BaseX(), StatisticsUI::HiddenX) << back;
    }
}

}  // namespace
