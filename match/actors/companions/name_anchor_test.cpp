#include "match/actors/companions/name_anchor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/sprites.h"
#include "game/prefabs/companion_prefabs.h"
#include "match/actors/companions/companions_test_support.h"
#include "screens/rank/rank_icons.h"

namespace {

using actors_testing::MatchScene;
using engine::Vector3;

class NameAnchorTest : public ::testing::Test {
  protected:
    NameAnchorTest() {
        auto& icons = engine::GameObject::Create("RankIcons").AddComponent<RankIcons>();
        for (int r = 0; r < engine::Sprites::kRankIconCount; ++r) {
            icons.rankIcons.push_back(engine::Sprites::RankIcon(r));
        }
        camera = &companions_testing::HudCamera();
        label = CompanionPrefabs::NameLabel(nullptr).GetComponent<NameAnchor>();
        label->Camera = camera;
        bot = &match.Character("Bot", {2, 0, 3});
        bot->PlayerName = "Mika";
        match.StartGame();
    }

    Vector3 Expected(float scale) const {
        const Vector3 s = camera->WorldToScreenPoint(bot->transform().position());
        return {s.x, s.y + NameAnchor::kRise * scale, 0};
    }

    MatchScene match;
    engine::Camera* camera = nullptr;
    NameAnchor* label = nullptr;
    BallHolderController* bot = nullptr;
};

TEST_F(NameAnchorTest, TheLabelFloatsOverTheCharacterRisingWithItsBody) {
    label->SetPlayer(*bot);
    EXPECT_EQ(label->text->text(), "Mika");
    for (float scale : {1.0f, 2.5f}) {
        bot->transform().SetLocalScale(Vector3(scale));
        match.Steps(1);
        const Vector3 at = label->transform().position();
        const Vector3 expected = Expected(scale);
        EXPECT_NEAR(at.x, expected.x, 0.01f) << scale;
        EXPECT_NEAR(at.y, expected.y, 0.01f) << scale;
        EXPECT_EQ(at.z, 0) << scale;
    }
}

TEST_F(NameAnchorTest, ADeadOrMissingCharactersLabelLeavesTheScreenAtOnce) {
    match.Steps(1);
    EXPECT_EQ(label->transform().position(), Vector3(NameAnchor::kParked)) << "no character yet";
    label->SetPlayer(*bot);
    match.Steps(1);
    EXPECT_NE(label->transform().position(), Vector3(NameAnchor::kParked));
    bot->isDead = true;
    match.Steps(1);
    EXPECT_EQ(label->transform().position(), Vector3(NameAnchor::kParked));
}

TEST_F(NameAnchorTest, TheLabelStaysPutOutsideTheMatchsStates) {
    label->SetPlayer(*bot);
    label->transform().SetPosition({1, 2, 3});
    StateManager::Instance().ShiftTo(StateManager::Success);
    match.Steps(2);
    EXPECT_EQ(label->transform().position(), Vector3(1, 2, 3)) << "not moved in the success state";
    StateManager::Instance().ShiftTo(StateManager::Result);
    match.Steps(1);
    EXPECT_NEAR(label->transform().position().y, Expected(1).y, 0.01f);
}

// Whether r lies inside area, to a hundredth of a pixel.
bool Inside(const engine::Rect& r, const engine::Rect& area) {
    constexpr float e = 0.01f;
    return r.xMin() >= area.xMin() - e && r.xMax() <= area.xMax() + e && r.yMin() >= area.yMin() - e &&
           r.yMax() <= area.yMax() + e;
}

TEST_F(NameAnchorTest, ACharacterAtTheScreensEdgeKeepsItsWholeLabelInsideTheSafeArea) {
    label->SetPlayer(*bot);
    const engine::Rect safe(0, 0, companions_testing::ScreenWidth(), companions_testing::ScreenHeight());
    struct Case {
        const char* where;
        Vector3 at;
    };
    for (const Case& c : {Case{"at the left edge", {-4.3f, 0, 0}}, Case{"at the right edge", {4.3f, 0, 0}},
                          Case{"at the far edge", {0, 0, 24}}}) {
        bot->transform().SetPosition(c.at);
        match.Steps(1);
        const Vector3 home = Expected(1);
        ASSERT_TRUE(safe.Contains({home.x, home.y - NameAnchor::kRise}))
            << c.where << ": the character stands on the screen";
        label->transform().SetPosition(home);
        ASSERT_FALSE(Inside(label->ScreenBounds(), safe)) << c.where << ": where it floats, the edge would cut it";

        match.Steps(1);
        EXPECT_TRUE(Inside(label->ScreenBounds(), safe)) << c.where;
        EXPECT_LT(
            std::abs(label->transform().position().x - home.x) + std::abs(label->transform().position().y - home.y),
            label->ScreenBounds().width)
            << c.where << ": moved just inside, not away from its character";
    }
    // Wholly beyond the edge, the label stays with its character, out of sight.
    bot->transform().SetPosition({-30, 0, 0});
    match.Steps(1);
    EXPECT_NEAR(label->transform().position().x, Expected(1).x, 0.01f);
    EXPECT_FALSE(safe.Overlaps(label->ScreenBounds()));
}

TEST_F(NameAnchorTest, TheRankIconShowsTheRankAndTheTopTierAlsoItsNumber) {
    struct Case {
        int rank;
        bool mythic;
        const char* number;
    };
    const RankIcons& icons = RankIcons::Instance();
    for (const Case& c : {Case{12, false, ""}, Case{34, false, ""}, Case{35, true, "0"}, Case{45, true, "10"}}) {
        bot->Rank = c.rank;
        label->SetPlayer(*bot);
        EXPECT_EQ(label->rankIcon->sprite(), icons.GetImageFromIdx(c.rank)) << c.rank;
        EXPECT_EQ(label->mythicRank->gameObject().activeSelf(), c.mythic) << c.rank;
        if (c.mythic) {
            EXPECT_EQ(label->mythicRank->text(), c.number) << c.rank;
        }
    }
}

}  // namespace
