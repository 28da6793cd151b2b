/*
 * Checks where the arrows to opponents stand, how they turn and how their names make room for each
 * other, by moving opponents about in front of and behind a fixed HUD camera. The tests call
 * UpdatePosition and KeepApart directly after placing the opponents, with no physics steps in
 * between, so each result depends only on the positions just set. The order matters: Init gives an
 * arrow its opponent, UpdatePosition places the arrow, and KeepApart then slides the names of the
 * arrows already placed.
 */
#include "match/actors/companions/direction_guide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/prefabs/companion_prefabs.h"
#include "match/actors/companions/companions_test_support.h"

namespace {

using actors_testing::MatchScene;
using companions_testing::ScreenHeight;
using companions_testing::ScreenWidth;
using engine::Vector3;

// Degrees between two turns, 0 to 180.
float Gap(float a, float b) {
    // The remainder lies in [0, 360); above 180 the other way round is shorter. Turns of 170 and
    // -170 differ by 340, which gives 20.
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

// One arrow and one opponent for each test. Init is left to the tests, so that an arrow without an
// opponent can be checked too.
class DirectionGuideTest : public ::testing::Test {
  protected:
    DirectionGuideTest() {
        camera = &companions_testing::HudCamera();
        arrow = CompanionPrefabs::DirectionArrow(nullptr).GetComponent<DirectionGuide>();
        // Without a camera UpdatePosition takes (0, 0) as the projected point, and the arrow would
        // stand at the left edge wherever the opponent is.
        arrow->camera = camera;
        bot = &match.Character("Bot", {0, 0, 0});
        // Set before Init, which builds the shown string from the name once and does not follow
        // later changes.
        bot->PlayerName = "Kai";
        match.StartGame();
        match.Steps(1);
    }

    Vector3 ArrowAt(Vector3 botAt) {
        bot->transform().SetPosition(botAt);
        arrow->UpdatePosition();
        return arrow->transform().position();
    }
    // The arrow's turn about z, degrees in (-180, 180].
    float Turn() const {
        // Angles above 180 are brought below zero, so that a turn to the right reads -90 and not
        // 270.
        float z = arrow->transform().eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    MatchScene match;
    engine::Camera* camera = nullptr;
    DirectionGuide* arrow = nullptr;
    BallHolderController* bot = nullptr;
};

TEST_F(DirectionGuideTest, TheArrowShowsTheOpponentsNameUnderTheArrowheadInItsColour) {
    const engine::Color colour{0.2f, 0.6f, 0.9f, 1};
    arrow->Init(*bot, colour);
    EXPECT_EQ(arrow->text, "\u25B2\nKai");
    EXPECT_EQ(arrow->nameText->text(), "\u25B2\nKai");
    EXPECT_EQ(arrow->nameText->color(), colour);
}

TEST_F(DirectionGuideTest, AnOpponentInViewHasNoArrowAndOneOutOfViewHasItAtTheEdgePointingAtIt) {
    arrow->Init(*bot, engine::Color::White());
    const float w = ScreenWidth();
    const float h = ScreenHeight();
    // The projected point lies strictly inside the screen, so the arrow waits at the on-screen
    // parking spot.
    EXPECT_EQ(ArrowAt({1, 0, 2}), Vector3(DirectionGuide::kOnScreen, DirectionGuide::kOnScreen, 0));

    struct Case {
        const char* where;
        Vector3 at;
        float turn;  // degrees the arrow turns from pointing up
    };
    // The turn is atan2(w / 2 - x, y - h / 2) of the projected point: far right gives -90, far
    // left 90, straight above 0. The point behind the camera is mirrored to below the centre and
    // gives 180.
    for (const Case& c : {Case{"beyond the right edge", {14, 0, 0}, -90}, Case{"beyond the left edge", {-14, 0, 0}, 90},
                          Case{"beyond the far edge", {0, 0, 80}, 0}, Case{"behind the camera", {0, 0, -30}, 180}}) {
        const Vector3 at = ArrowAt(c.at);
        EXPECT_NE(at, Vector3(DirectionGuide::kOnScreen, DirectionGuide::kOnScreen, 0)) << c.where;
        EXPECT_GE(at.x, 0) << c.where;
        EXPECT_LE(at.x, w) << c.where;
        EXPECT_GE(at.y, 0.1f * h) << c.where;
        EXPECT_LE(at.y, 0.9f * h) << c.where;
        // Compared through Gap because straight down may read as 180 or as just above -180.
        EXPECT_LT(Gap(Turn(), c.turn), 30) << c.where << ": turned " << Turn();
    }
    EXPECT_FLOAT_EQ(ArrowAt({14, 0, 0}).x, w) << "clamped to the right edge";
    EXPECT_FLOAT_EQ(ArrowAt({0, 0, 80}).y, 0.9f * h) << "clamped below the top";
}

TEST_F(DirectionGuideTest, ADeadOrMissingOpponentsArrowLeavesTheScreenAtOnce) {
    // Init has not run, so the target is empty and the arrow parks wherever the bot stands.
    EXPECT_EQ(ArrowAt({14, 0, 0}), Vector3(DirectionGuide::kParked)) << "no opponent yet";
    arrow->Init(*bot, engine::Color::White());
    EXPECT_NE(ArrowAt({14, 0, 0}), Vector3(DirectionGuide::kParked));
    // The bot stays at the spot that has just put the arrow at the edge, so only its death can
    // send the arrow away.
    bot->isDead = true;
    EXPECT_EQ(ArrowAt({14, 0, 0}), Vector3(DirectionGuide::kParked));
}

TEST_F(DirectionGuideTest, ArrowsToOpponentsCloseTogetherSlideTheirNamesApartInsideTheScreen) {
    // Three more opponents, each with its arrow; the four stand close together beyond one edge or corner.
    std::vector<engine::Ref<DirectionGuide>> arrows{arrow};
    std::vector<BallHolderController*> bots{bot};
    for (const char* name : {"Lumi", "Saga", "Ilmari"}) {
        auto* other = CompanionPrefabs::DirectionArrow(nullptr).GetComponent<DirectionGuide>();
        other->camera = camera;
        bots.push_back(&match.Character(name, {0, 0, 0}));
        bots.back()->PlayerName = name;
        arrows.emplace_back(other);
    }
    bot->PlayerName = "Kai";
    // The whole screen, as the outer bound for the names; KeepApart itself works with
    // screen_edge::SafeRect().
    const engine::Rect safe(0, 0, ScreenWidth(), ScreenHeight());
    struct Case {
        const char* where;
        Vector3 first;
        Vector3 step;  // from one opponent to the next
    };
    // The same arrows go through all the cases, so KeepApart must first put each name back to its
    // home, or the slides of one case would add to the next. At x = 0 or x = w names slide up and
    // down, along the far edge sideways. With all opponents at one spot the arrows coincide, and
    // each later name has to get past those before it.
    for (const Case& c : {Case{"beyond the left edge", {-14, 0, 0}, {0, 0, 0.3f}},
                          Case{"beyond the right edge, all at one spot", {14, 0, 1}, {0, 0, 0}},
                          Case{"beyond the far edge", {-1, 0, 80}, {0.4f, 0, 0}},
                          Case{"beyond the near left corner", {-14, 0, -6}, {0, 0, -0.5f}}}) {
        for (size_t i = 0; i < arrows.size(); ++i) {
            arrows[i]->Init(*bots[i], engine::Color::White());
            bots[i]->transform().SetPosition(c.first + c.step * static_cast<float>(i));
            arrows[i]->UpdatePosition();
        }
        std::vector<Vector3> placed;
        for (const auto& a : arrows)
            placed.push_back(a->transform().position());
        // Runs once all the arrows are placed, since it reads their positions to tell which stand
        // at the edge and in which direction their names slide.
        DirectionGuide::KeepApart(arrows);
        for (size_t i = 0; i < arrows.size(); ++i) {
            const engine::Rect box = arrows[i]->ScreenBounds();
            EXPECT_EQ(arrows[i]->transform().position(), placed[i]) << c.where << ": the arrow stays where it points";
            // The slack of 0.01 pixels equals the tolerance with which KeepApart accepts a slide
            // at the ends of the safe area.
            EXPECT_TRUE(box.xMin() >= -0.01f && box.xMax() <= safe.xMax() + 0.01f && box.yMin() >= -0.01f &&
                        box.yMax() <= safe.yMax() + 0.01f)
                << c.where << ": " << bots[i]->PlayerName << "'s name leaves the screen";
            // Looking only at earlier arrows tests each pair once: four arrows make six pairs.
            for (size_t k = 0; k < i; ++k) {
                EXPECT_FALSE(box.Overlaps(arrows[k]->ScreenBounds()))
                    << c.where << ": " << bots[i]->PlayerName << " covers " << bots[k]->PlayerName;
            }
        }
    }
    // Alone again, the name hangs from its arrow as made.
    for (size_t i = 1; i < arrows.size(); ++i)
        bots[i]->isDead = true;
    // The dead opponents are put at the same spot as the living one, yet their arrows park, so
    // KeepApart does not count their names as taken and the first has the edge to itself.
    for (size_t i = 0; i < arrows.size(); ++i) {
        bots[i]->transform().SetPosition({-14, 0, 0});
        arrows[i]->UpdatePosition();
    }
    DirectionGuide::KeepApart(arrows);
    // A fresh arrow that KeepApart has never touched still has its name at the position it was
    // made with.
    const auto* made = CompanionPrefabs::DirectionArrow(nullptr).GetComponent<DirectionGuide>();
    const engine::Vector2 hangs = arrow->nameText->rectTransform()->anchoredPosition();
    const engine::Vector2 asMade = made->nameText->rectTransform()->anchoredPosition();
    EXPECT_NEAR(hangs.x, asMade.x, 0.01f);
    EXPECT_NEAR(hangs.y, asMade.y, 0.01f);
}

}  // namespace
