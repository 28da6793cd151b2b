/*
 * Checks the roulette from draw to reward by stepping a small UI world frame by frame. The first
 * two tests call static functions directly; the others use a fixture that wires up the wheel,
 * buttons and reveal, then starts the world. A spin draws a row, turns the wheel into that row's
 * sector, opens the reveal and fires the row's action, which the tests follow through granted,
 * stars and the experience score. The screen has to be opened before a spin. Timing is checked by
 * stopping just short of a moment, then stepping just past it.
 */
#include "progression/roulette/roulette_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/random/random.h"
#include "progression/roulette/roulette_part.h"
#include "screens/rank/star_animation.h"
#include "screens/widgets/widget_test_support.h"

namespace {

using S = StateManager;
using RewardData = RewardFullView::RewardData;
using engine::testing::UiWorld;
using widgets_testing::LayoutWorld;

// One frame at the 60 per second that Seconds assumes. Tests step a few of these either side of a
// deadline, so they do not depend on the exact frame.
constexpr float kFrame = 1.0f / 60.0f;

RewardData Row(float probability) {
    RewardData row;
    row.probability = probability;
    return row;
}
std::vector<RewardData> Table(std::initializer_list<float> probabilities) {
    std::vector<RewardData> rows;
    for (float p : probabilities)
        rows.push_back(Row(p));
    return rows;
}

TEST(RouletteDrawTest, ADrawTakesTheFirstRowWhoseRunningSumReachesItAndTheFirstRowWhenNoneDoes) {
    const struct {
        std::vector<float> table;
        float p;
        size_t row;
    } cases[] = {
        {{0.5f, 0.25f, 0.15f, 0.1f}, 0.0f, 0},
        {{0.5f, 0.25f, 0.15f, 0.1f}, 0.5f, 0},
        {{0.5f, 0.25f, 0.15f, 0.1f}, 0.51f, 1},
        {{0.5f, 0.25f, 0.15f, 0.1f}, 0.75f, 1},
        {{0.5f, 0.25f, 0.15f, 0.1f}, 0.8f, 2},
        {{0.5f, 0.25f, 0.15f, 0.1f}, 1.0f, 3},
        // Short of 1: the rest goes to the first row. Beyond 1: the later rows are never drawn.
        {{0.3f, 0.3f}, 0.8f, 0},
        {{0.6f, 0.6f, 0.2f}, 1.0f, 1},
    };
    for (const auto& c : cases) {
        std::vector<RewardData> rows;
        for (float p : c.table)
            rows.push_back(Row(p));
        // With the first table the sums run 0.5, 0.75, 0.9, 1. A p of 0.8 is first reached at 0.9,
        // giving row 2, while 0.5 still gives row 0 because equality counts as reached.
        EXPECT_EQ(RouletteUI::DrawIndex(rows, c.p), c.row) << "p " << c.p;
    }
}

TEST(RewardNameTest, TheQualifierStandsBeforeTheNameWithOneSpaceOnlyWhenThereIsOne) {
    // Clears localizer state an earlier test may have left, since the expected names are fixed
    // English text.
    LangLocalizer::ResetForTests();
    const struct {
        const char* subText;
        const char* text;
        const char* shown;
    } cases[] = {{"roulette.reward.x2", "common.exp", "x2 Exp"}, {"", "common.exp", "Exp"}, {"", "", ""}};
    for (const auto& c : cases) {
        RewardData row;
        row.subText = c.subText;
        row.text = c.text;
        EXPECT_EQ(RewardFullView::RewardName(row), c.shown);
    }
}

// The roulette with its wheel, start button and reveal beside the state machine, the settings and the score
// keeper. Every sector and divider built is counted, every row's reward recorded, every star flown counted.
class RouletteTest : public ::testing::Test {
  protected:
    // Every reference, template and table is assigned before world.Begin() at the end, because the
    // wheel is built during start-up. A table assigned after that would not show on the wheel.
    RouletteTest() {
        engine::Transform& canvas = world.widgets.canvas.transform();
        engine::RectTransform& screen = UiWorld::Element("RouletteUI", canvas, {540, 960});
        ui = &screen.gameObject().AddComponent<RouletteUI>();
        ui->rouletteRotaterBase = &UiWorld::Element("Wheel", screen, {400, 400}, {0, 150});
        ui->StartSpinButton = world.widgets.ui.MakeButton("StartSpin", screen, {200, 80}, {0, -300}).button;
        ui->roulettePartitionTemplate = [](engine::Transform* parent) -> engine::GameObject& {
            return UiWorld::Element("Partition", *parent, {4, 200}).gameObject();
        };

        engine::RectTransform& viewRoot = UiWorld::Element("RewardFullView", screen, {540, 960});
        view = &viewRoot.gameObject().AddComponent<RewardFullView>();
        view->RewardViewBase = &UiWorld::Element("Base", viewRoot, {300, 300}, {0, 40});
        view->RewardViewLight = &UiWorld::Element("Light", *view->RewardViewBase, {300, 300});
        view->RewardViewIcon = &UiWorld::MakeImage("Icon", *view->RewardViewBase, {100, 100});
        view->RewardViewName =
            &UiWorld::Element("Name", *view->RewardViewBase, {300, 40}).gameObject().AddComponent<engine::Text>();
        view->ReSpinButton = world.widgets.ui.MakeButton("ReSpin", viewRoot, {200, 80}, {0, -200}).button;
        view->EndButton = world.widgets.ui.MakeButton("End", viewRoot, {200, 80}, {0, -380}).button;
        view->ExpStarTemplate = [this](engine::Transform* parent) -> engine::GameObject& {
            // Counts stars created, not stars still in flight, so a test that measures one award
            // out of several resets the counter first.
            ++stars;
            engine::GameObject& star = UiWorld::Element("Star", *parent, {20, 20}).gameObject();
            star.AddComponent<StarAnimation>();
            return star;
        };
        ui->rewardFullView = view;
        ui->rewardsForTest = Rows({0.5f, 0.25f, 0.15f, 0.1f});
        // The two tables differ in length so that the wheel reveals which one was used: four rows
        // give eight children, a single row would give two.
        ui->rewards = Rows({1.0f});
        world.Begin();
    }

    // Turns bare probabilities into rows that the wheel can build and a test can trace. Each
    // listener captures i by value, so granted receives the row's position in its table once per
    // firing.
    std::vector<RewardData> Rows(std::initializer_list<float> probabilities) {
        std::vector<RewardData> rows = Table(probabilities);
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].PartBaseTemplate = [](engine::Transform* parent) -> engine::GameObject& {
                engine::RectTransform& root = UiWorld::Element("Sector", *parent, {400, 400});
                auto& part = root.gameObject().AddComponent<RoulettePart>();
                part.Base = &UiWorld::MakeImage("Base", root, {400, 400});
                part.icon = &UiWorld::MakeImage("Icon", root, {40, 40});
                return root.gameObject();
            };
            rows[i].action.AddListener([this, i] { granted.push_back(i); });
        }
        return rows;
    }
    // The wheel was built as Init ended; the roulette opens from the tournament screen.
    static void OpenRoulette() {
        LayoutWorld::Shift(S::TournamentUI);
        LayoutWorld::Shift(S::RouletteUI);
    }
    static bool Active(const engine::Component* c) { return c->gameObject().activeSelf(); }
    // Rounds instead of truncating: 8.4 s less two frames is meant to be 502 frames, and a float
    // result slightly below that would otherwise lose one.
    void Seconds(float s) { world.widgets.ui.Frames(static_cast<int>(std::lround(s * 60))); }

    LayoutWorld world{false};
    RouletteUI* ui = nullptr;
    RewardFullView* view = nullptr;
    std::vector<size_t> granted;
    int stars = 0;
};

TEST_F(RouletteTest, TheWheelIsBuiltOnceFromTheTableInUseWithSectorsAndDividersWhereEachRowStarts) {
    ui->InitRouletteParts();                         // built already, as Init ended
    ASSERT_EQ(&ui->Rewards(), &ui->rewardsForTest);  // the confirmed-reward switch is on by default
    // Each start is the sum of the probabilities before it. The last row gets 0.5 + 0.25 + 0.15 =
    // 0.9, so its sector is turned by -324 degrees.
    const float starts[] = {0, 0.5f, 0.75f, 0.9f};
    engine::Transform& wheel = *ui->rouletteRotaterBase;
    ASSERT_EQ(wheel.childCount(), 8);  // four sectors, then four dividers
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(ui->Rewards()[i].accumulationProb, starts[i]);
        RoulettePart* part = wheel.GetChild(i)->gameObject().GetComponent<RoulettePart>();
        ASSERT_NE(part, nullptr);
        EXPECT_FLOAT_EQ(part->Base->fillAmount(), ui->Rewards()[i].probability);
        const engine::Quaternion sectorTurn = engine::math::Euler({0, 0, -360 * starts[i]});
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(part->Base->transform().localRotation(), sectorTurn)), 1, 1e-4f);
        const engine::Quaternion dividerTurn = wheel.GetChild(4 + i)->localRotation();
        EXPECT_NEAR(std::abs(glm::dot(dividerTurn, sectorTurn)), 1, 1e-4f);
    }
}

TEST_F(RouletteTest, ASeededSpinTurnsTwelveToSeventeenTurnsIntoTheDrawnSectorThenRevealsAndGrantsItOnce) {
    OpenRoulette();
    ASSERT_EQ(S::Current(), &S::RouletteUI);
    EXPECT_FALSE(Active(view->RewardViewBase.Get()));
    Seconds(1.3f);
    EXPECT_TRUE(Active(ui->StartSpinButton.Get()));  // entered 0.4 s after the roulette opened

    // Each seed spins again from where the previous spin stopped, with the reveal still showing,
    // so the loop covers repeated spins too.
    for (uint64_t seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        granted.clear();
        engine::Random::InitState(seed);
        const float expectedP = engine::Random::Value();
        // Seeding again rewinds the generator, so the spin meets the value just read. The row
        // comparison below holds only while StartSpinRoulette draws the row before it takes any
        // other random value.
        engine::Random::InitState(seed);
        // Adding 360 before the remainder brings a negative angle into 0 to 360: -90 becomes 270.
        const float startAngle = std::fmod(ui->rouletteRotaterBase->localEulerAngles().z + 360, 360);
        ui->StartSpinRoulette();
        ASSERT_NE(ui->LastDrawn(), nullptr);
        // LastDrawn points into the vector that Rewards returns, so subtracting the vector's start
        // gives the row index.
        const size_t row = static_cast<size_t>(ui->LastDrawn() - ui->Rewards().data());
        EXPECT_EQ(row, RouletteUI::DrawIndex(ui->Rewards(), expectedP));

        const RewardData& drawn = ui->Rewards()[row];
        const float turnsAhead = (ui->TargetAngle() - startAngle) / 360;
        // The lower bound is 11, not 12, because the wheel may already stand almost a full turn
        // round: a target of 12.05 turns from a start of 0.95 is only 11.1 turns ahead.
        EXPECT_GE(turnsAhead, 11.0f);
        EXPECT_LT(turnsAhead, 18.0f);
        // Where the wheel stops within the drawn sector, as a share of its width. A target of 4536
        // degrees is 12.6 turns; the 0.6 lies in row 1, and (0.6 - 0.5) / 0.25 = 0.4. The range
        // 0.1 to 0.9 keeps the stop clear of the dividers.
        const float into = (std::fmod(ui->TargetAngle(), 360.0f) / 360 - drawn.accumulationProb) / drawn.probability;
        EXPECT_GE(into, 0.1f - 1e-4f);
        EXPECT_LE(into, 0.9f + 1e-4f);
        EXPECT_GE(std::floor(ui->TargetAngle() / 360), 12);
        EXPECT_LE(std::floor(ui->TargetAngle() / 360), 17);

        // The reward is due 8.4 s after the start, which is frame 504: nothing may be granted by
        // frame 502, and exactly one row must be by frame 505.
        Seconds(8.4f - 2 * kFrame);
        EXPECT_TRUE(granted.empty());
        Seconds(3 * kFrame);
        ASSERT_EQ(granted, std::vector<size_t>{row});
        EXPECT_TRUE(Active(view->RewardViewBase.Get()));
        EXPECT_FALSE(Active(view->ReSpinButton.Get()));
        const engine::Quaternion stopped = engine::math::Euler({0, 0, ui->TargetAngle()});
        EXPECT_NEAR(std::abs(glm::dot(ui->rouletteRotaterBase->localRotation(), stopped)), 1, 1e-4f);

        // The buttons appear in stages, the re-spin first and the end button within the following
        // second. The grant count is read again afterwards to show that waiting on the reveal
        // grants nothing more.
        Seconds(1.5f);
        EXPECT_TRUE(Active(view->ReSpinButton.Get()));
        EXPECT_FALSE(Active(view->EndButton.Get()));
        Seconds(1.0f);
        EXPECT_TRUE(Active(view->EndButton.Get()));
        EXPECT_EQ(granted.size(), 1u);
    }

    // Without a rewarded ad the re-spin fails and leaves the reveal as it is; the end button leaves to Back.
    world.widgets.Tap(static_cast<engine::RectTransform&>(view->ReSpinButton->transform()));
    Seconds(1.0f);
    EXPECT_FALSE(ui->IsSpinning());
    EXPECT_TRUE(Active(view->ReSpinButton.Get()));
    EXPECT_TRUE(Active(view->EndButton.Get()));
    world.widgets.Tap(static_cast<engine::RectTransform&>(view->EndButton->transform()));
    EXPECT_EQ(S::Current(), &S::Title);  // through Back
    EXPECT_FALSE(Active(ui));
}

TEST_F(RouletteTest, DoubleExperienceAddsTheLastMatchsExperienceOnceAndFliesOneStarPerPointUpToThirtyOne) {
    ScoreManager& score = ScoreManager::Instance();
    const struct {
        float multiplier;
        int lastMatch;
        int added;
        int stars;
    } cases[] = {{2, 80, 80, 31}, {1.5f, 80, 0, 31}, {2, 12, 12, 12}, {3, 1, 2, 1}};
    OpenRoulette();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        stars = 0;
        score.currentExp = c.lastMatch;
        const int before = score.Exp();
        // Only whole multiples beyond the first add experience: 3 on 1 point adds 2, while 1.5 on
        // 80 adds 0, not 40. Stars follow the last match's points instead of the amount added, so
        // 3 on 1 flies one star and 80 stops at 31.
        view->RewardOfAddExp(c.multiplier);
        // The score changes within the call, before the first star exists. The same check after
        // the flight shows that the stars themselves add nothing.
        EXPECT_EQ(score.Exp(), before + c.added);
        Seconds(RewardFullView::StarDelaySeconds - 2 * kFrame);
        EXPECT_EQ(stars, 0);
        Seconds(2.0f);
        EXPECT_EQ(stars, c.stars);
        EXPECT_EQ(score.Exp(), before + c.added);
    }
}

TEST_F(RouletteTest, AWinningRowBoundToTheRouletteGrantsItsDoubleExperienceOnceWhenTheWheelStops) {
    ScoreManager& score = ScoreManager::Instance();
    // Every row gets the same action because this spin is not seeded and may land on any of them.
    for (RewardData& row : ui->rewardsForTest) {
        row.action.RemoveAllListeners();
        row.action.AddListener([this] { ui->RewardOfAddExp(2); });
    }
    OpenRoulette();
    score.currentExp = 40;
    const int before = score.Exp();
    ui->StartSpinRoulette();
    ui->StartSpinRoulette();  // a second tap while the wheel turns starts nothing
    Seconds(8.5f);
    EXPECT_EQ(score.Exp(), before + 40);
    Seconds(5.0f);
    EXPECT_EQ(score.Exp(), before + 40);
    // The 40 points are capped at 31 stars. A second grant would show here as extra stars and
    // above as another 40 experience.
    EXPECT_EQ(stars, 31);
}

}  // namespace
