/*
 * Checks the name labels against a running match scene, first one label by itself and then several
 * that crowd each other. The first fixture steps the match, which makes the label place itself
 * through the states' late frames, and compares it with a position worked out separately from the
 * camera. The second also calls KeepApart after each step, as its Frame method does, and records
 * the positions before that call, so a test can tell what was moved by the crowding and what by
 * the character.
 */
#include "match/actors/companions/name_anchor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/sprites.h"
#include "game/prefabs/companion_prefabs.h"
#include "match/actors/companions/companions_test_support.h"
#include "match/actors/companions/screen_edge.h"
#include "screens/rank/rank_icons.h"

namespace {

using actors_testing::MatchScene;
using engine::Vector3;

// One bot and one label that share a camera but are not joined yet: each test calls SetPlayer
// itself, since one of them needs a label that has no character.
class NameAnchorTest : public ::testing::Test {
  protected:
    NameAnchorTest() {
        auto& icons = engine::GameObject::Create("RankIcons").AddComponent<RankIcons>();
        // The icon list is filled here, before a test's SetPlayer looks up the bot's rank in it.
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

    // Repeats the label's own sum without the edge shift or any lift, so it holds only where
    // neither applies. The scale comes from the caller and is not read from the bot: 1 puts the
    // label 80 pixels above the feet, 2.5 puts it 200 above.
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
        // Compared exactly, because Place writes a plain zero there and drops the depth that the
        // camera returns.
        EXPECT_EQ(at.z, 0) << scale;
    }
}

TEST_F(NameAnchorTest, ADeadOrMissingCharactersLabelLeavesTheScreenAtOnce) {
    // The label has subscribed but has no Player, so Place takes the same branch as for a dead
    // character.
    match.Steps(1);
    EXPECT_EQ(label->transform().position(), Vector3(NameAnchor::kParked)) << "no character yet";
    label->SetPlayer(*bot);
    match.Steps(1);
    EXPECT_NE(label->transform().position(), Vector3(NameAnchor::kParked));
    bot->isDead = true;
    // One step is enough: parking sets the position outright and does not go through the ease.
    match.Steps(1);
    EXPECT_EQ(label->transform().position(), Vector3(NameAnchor::kParked));
}

TEST_F(NameAnchorTest, TheLabelStaysPutOutsideTheMatchsStates) {
    label->SetPlayer(*bot);
    // A place that Place could not produce, since it sets z to 0; if the label still has it later,
    // nothing has moved it.
    label->transform().SetPosition({1, 2, 3});
    StateManager::Instance().ShiftTo(StateManager::Success);
    match.Steps(2);
    EXPECT_EQ(label->transform().position(), Vector3(1, 2, 3)) << "not moved in the success state";
    // Result is among the states that Start subscribes to, so one step there overwrites the
    // position set by hand.
    StateManager::Instance().ShiftTo(StateManager::Result);
    match.Steps(1);
    EXPECT_NEAR(label->transform().position().y, Expected(1).y, 0.01f);
}

// Whether r lies inside area, to a hundredth of a pixel.
bool Inside(const engine::Rect& r, const engine::Rect& area) {
    // A shifted label ends right on the edge of the area, where float rounding may leave it a hair
    // outside.
    constexpr float e = 0.01f;
    return r.xMin() >= area.xMin() - e && r.xMax() <= area.xMax() + e && r.yMin() >= area.yMin() - e &&
           r.yMax() <= area.yMax() + e;
}

TEST_F(NameAnchorTest, ACharacterAtTheScreensEdgeKeepsItsWholeLabelInsideTheSafeArea) {
    label->SetPlayer(*bot);
    // The whole screen is taken as the safe area, so these checks expect no inset at its edges.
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
        // Expected adds the rise for scale 1, so taking kRise off again gives back the feet. They
        // must be on the screen, or the label could rightly be left beyond the edge.
        ASSERT_TRUE(safe.Contains({home.x, home.y - NameAnchor::kRise}))
            << c.where << ": the character stands on the screen";
        // Put by hand where it would float with no shift, so that ScreenBounds can show the edge
        // really cuts it there. Without this check a case could pass with nothing to correct.
        label->transform().SetPosition(home);
        ASSERT_FALSE(Inside(label->ScreenBounds(), safe)) << c.where << ": where it floats, the edge would cut it";

        match.Steps(1);
        EXPECT_TRUE(Inside(label->ScreenBounds(), safe)) << c.where;
        // The sum of the sideways and upward shifts must stay under one label width, which rules
        // out a label that is inside the area but far from its character.
        EXPECT_LT(
            std::abs(label->transform().position().x - home.x) + std::abs(label->transform().position().y - home.y),
            label->ScreenBounds().width)
            << c.where << ": moved just inside, not away from its character";
    }
    // Wholly beyond the edge, the label stays with its character, out of sight.
    bot->transform().SetPosition({-30, 0, 0});
    match.Steps(1);
    // Neither the feet nor the label's rectangle touch the area, so UncutShift returns zero and x
    // is the plain projected one.
    EXPECT_NEAR(label->transform().position().x, Expected(1).x, 0.01f);
    EXPECT_FALSE(safe.Overlaps(label->ScreenBounds()));
}

TEST_F(NameAnchorTest, TheLabelsRectangleCoversItsPartsAsTheyStandAfterAnyOfThemChanges) {
    label->SetPlayer(*bot);
    engine::RectTransform& icon = *label->rankIcon->rectTransform();
    // Measures the parts afresh at each call, with no kept extent, so a stale one in the label
    // shows up as a difference.
    const auto parts = [&] {
        const auto rect = [](const engine::Component* c) { return engine::AsRect(&c->transform()); };
        return screen_edge::Around({rect(label), rect(label->text.Get()), rect(&icon), rect(label->mythicRank.Get())});
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The cases run in order on one label and their changes add up: the icon is still 90 by 90
    // when it moves and when the label is scaled to 1.5. Between them they change a size, a part's
    // place, the label's scale and which parts are shown, each of which must make the label
    // measure again. The character's move changes only the label's position, which the key leaves
    // out.
    const Case cases[] = {
        {"as made", [] {}},
        {"the character moves",
         [&] {
             bot->transform().SetPosition({-1, 0, 1});
         }},
        {"the icon grows",
         [&] {
             icon.SetSizeDelta({90, 90});
         }},
        {"the icon moves",
         [&] {
             icon.SetAnchoredPosition({-260, 20});
         }},
        {"the label grows", [&] { label->transform().SetLocalScale(Vector3(1.5f)); }},
        {"the icon hides", [&] { icon.gameObject().SetActive(false); }},
        {"the icon shows again", [&] { icon.gameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        c.apply();
        match.Steps(1);
        const engine::Rect expected = parts();
        const engine::Rect bounds = label->ScreenBounds();
        EXPECT_NEAR(bounds.xMin(), expected.xMin(), 0.01f) << c.change;
        EXPECT_NEAR(bounds.xMax(), expected.xMax(), 0.01f) << c.change;
        EXPECT_NEAR(bounds.yMin(), expected.yMin(), 0.01f) << c.change;
        EXPECT_NEAR(bounds.yMax(), expected.yMax(), 0.01f) << c.change;
    }
}

TEST_F(NameAnchorTest, TheRankIconShowsTheRankAndTheTopTierAlsoItsNumber) {
    struct Case {
        int rank;
        bool mythic;
        const char* number;
    };
    const RankIcons& icons = RankIcons::Instance();
    // 34 and 35 stand on either side of the top tier's start. The number counts from there, so
    // rank 35 shows 0 and rank 45 shows 45 - 35 = 10.
    for (const Case& c : {Case{12, false, ""}, Case{34, false, ""}, Case{35, true, "0"}, Case{45, true, "10"}}) {
        bot->Rank = c.rank;
        label->SetPlayer(*bot);
        EXPECT_EQ(label->rankIcon->sprite(), icons.GetImageFromIdx(c.rank)) << c.rank;
        EXPECT_EQ(label->mythicRank->gameObject().activeSelf(), c.mythic) << c.rank;
        // Below the top tier SetPlayer hides the number and leaves its text as it was, so there is
        // nothing to compare.
        if (c.mythic) {
            EXPECT_EQ(label->mythicRank->text(), c.number) << c.rank;
        }
    }
}

// Labels over a few characters, placed by themselves and then kept apart in every frame, as the HUD keeps them.
class NameLabelsApartTest : public ::testing::Test {
  protected:
    // Seconds handed to KeepApart in each Frame, which set how far a label eases per frame.
    static constexpr float kFrame = actors_testing::kStep;
    static constexpr float kLabelScale = 0.5f;

    NameLabelsApartTest() {
        auto& icons = engine::GameObject::Create("RankIcons").AddComponent<RankIcons>();
        for (int r = 0; r < engine::Sprites::kRankIconCount; ++r) {
            icons.rankIcons.push_back(engine::Sprites::RankIcon(r));
        }
        camera = &companions_testing::HudCamera();
        match.StartGame();
    }

    // The first one added is the human's.
    void Add(const char* name, Vector3 at) {
        // Characters and labels grow together, so one index names both, and index 0 is the label
        // that KeepApart puts before the rest.
        BallHolderController& character = match.Character(name, at);
        character.PlayerName = name;
        characters.push_back(&character);
        NameAnchor* label = CompanionPrefabs::NameLabel(nullptr).GetComponent<NameAnchor>();
        // At the size the HUD's canvas gives it on a phone's screen.
        label->transform().SetLocalScale(Vector3(kLabelScale));
        label->Camera = camera;
        label->SetPlayer(character);
        labels.emplace_back(label);
    }

    // Puts the characters there and keeps them there, however their bodies push each other.
    void MoveTo(const std::vector<Vector3>& places) { holdAt = places; }

    // One frame: where each label placed itself, then where it stands once kept apart.
    void Frame() {
        // Runs over the held places, so there must not be more of them than characters; before the
        // first MoveTo the loop does nothing.
        for (size_t i = 0; i < holdAt.size(); ++i)
            characters[i]->initAttitude(holdAt[i], engine::math::Identity());
        match.Steps(1);
        // Taken after the step and before KeepApart, so these positions already include the lift
        // of the frame before. A label ends the frame equal to its entry only if KeepApart had
        // nothing to ease.
        placed.clear();
        for (const auto& label : labels)
            placed.push_back(label->transform().position());
        NameAnchor::KeepApart(labels, kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // Pixels the label stands above where its character puts it, away from the screen's edges.
    float Lift(size_t i) const {
        // Works out the resting height anew from the camera and the body's scale, as the label's
        // lift is private.
        const BallHolderController& c = *characters[i];
        const float home =
            camera->WorldToScreenPoint(c.transform().position()).y + NameAnchor::kRise * c.transform().localScale().y;
        return labels[i]->transform().position().y - home;
    }

    // Pixels on screen between the two characters' labels side by side at the arena's middle, per metre apart.
    float PixelsPerMetre() const {
        // Measured between x = 0 and x = 1 at z = 0, so it fits characters that stand in that row.
        return camera->WorldToScreenPoint({1, 0, 0}).x - camera->WorldToScreenPoint({0, 0, 0}).x;
    }

    MatchScene match;
    engine::Camera* camera = nullptr;
    std::vector<BallHolderController*> characters;
    std::vector<engine::Ref<NameAnchor>> labels;
    std::vector<Vector3> placed;
    std::vector<Vector3> holdAt;
};

TEST_F(NameLabelsApartTest, CrowdedLabelsEndApartInsideTheSafeAreaWhileTheHumansAndALoneOneStayPut) {
    for (const char* name : {"Me", "Ann", "Bo", "Cy", "Di", "Lone"})
        Add(name, Vector3(0));
    const engine::Rect safe(0, 0, companions_testing::ScreenWidth(), companions_testing::ScreenHeight());
    const Vector3 lone{0, 0, -4};  // low on the screen, far below the others
    struct Case {
        const char* crowd;
        std::vector<Vector3> places;
    };
    const std::vector<Vector3> huddle{{0, 0, 0}, {0.6f, 0, 0.3f}, {-0.5f, 0, 0.2f}, {0.2f, 0, -0.4f}, {-0.3f, 0, 0.6f}};
    std::vector<Vector3> underTheTop;  // where the labels touch the top of the screen and cannot rise
    for (const Vector3& at : huddle)
        underTheTop.push_back(at + Vector3(0, 0, 18));
    // Each case has the human first and four others around it. The file runs away from the camera
    // in steps of 0.4, and the last case is the same huddle moved 18 further off, where some
    // labels have to go down instead of up.
    for (const Case& c : {Case{"in a row", {{0, 0, 0}, {-1, 0, 0}, {-0.5f, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}},
                          Case{"in a file", {{0, 0, 0}, {0, 0, 0.4f}, {0, 0, 0.8f}, {0, 0, 1.2f}, {0, 0, 1.6f}}},
                          Case{"in a huddle", huddle}, Case{"in a huddle under the top edge", underTheTop}}) {
        std::vector<Vector3> places = c.places;
        // Sixth in the list, which matches the name added last, so index 5 is the lone label in
        // the checks below.
        places.push_back(lone);
        // Out for a frame, so that every label starts from where its character puts it.
        for (BallHolderController* character : characters)
            character->isDead = true;
        // Place clears both lift and lift target for a dead character, so no label brings its hold
        // over from the case before.
        Frame();
        for (BallHolderController* character : characters)
            character->isDead = false;
        MoveTo(places);
        Frame();
        // After a single frame the labels have made only one step of the ease, so they still cover
        // each other. Six labels make 15 pairs, of which at least 4 must overlap for the case to
        // count as a crowd.
        int covered = 0;
        for (size_t i = 0; i < labels.size(); ++i) {
            for (size_t k = 0; k < i; ++k)
                covered += labels[i]->ScreenBounds().Overlaps(labels[k]->ScreenBounds());
        }
        ASSERT_GE(covered, 4) << c.crowd << ": where their characters put them, the labels cover each other";
        for (int frame = 0; frame < 40; ++frame) {
            Frame();
            // Exact equality, because KeepApart does not write the position of a label whose lift
            // and target are both zero.
            EXPECT_EQ(labels[0]->transform().position(), placed[0]) << c.crowd << ": the human's label stays put";
            EXPECT_EQ(labels[5]->transform().position(), placed[5]) << c.crowd << ": so does a lone one";
        }
        for (size_t i = 0; i < labels.size(); ++i) {
            const engine::Rect bounds = labels[i]->ScreenBounds();
            EXPECT_TRUE(Inside(bounds, safe)) << c.crowd << ": " << characters[i]->PlayerName;
            for (size_t k = 0; k < i; ++k) {
                EXPECT_FALSE(bounds.Overlaps(labels[k]->ScreenBounds()))
                    << c.crowd << ": " << characters[i]->PlayerName << " over " << characters[k]->PlayerName;
            }
        }
    }
}

TEST_F(NameLabelsApartTest, ALiftedLabelEasesUpStandsStillAtTheEdgeOfTouchingAndEasesBackDown) {
    Add("Me", Vector3(0));
    Add("Ann", Vector3(0));
    MoveTo({{-1.5f, 0, 0}, {-0.5f, 0, 0}});
    // Runs the frames and collects the second label's lift after each, checking that it does not
    // turn back on the way; equal neighbours are allowed, since the label stands still once it has
    // snapped.
    const auto riseOver = [&](int frames, bool up) {
        std::vector<float> lifts;
        for (int i = 0; i < frames; ++i) {
            Frame();
            lifts.push_back(Lift(1));
        }
        for (size_t i = 1; i < lifts.size(); ++i)
            EXPECT_TRUE(up ? lifts[i] >= lifts[i - 1] : lifts[i] <= lifts[i - 1]) << "frame " << i;
        return lifts;
    };
    // Lifted over the human's label, not at once but in a few frames.
    const std::vector<float> rising = riseOver(30, true);
    const float lifted = rising.back();
    // The two labels start level, so clearing the lower one takes its full height plus the gap of
    // kApart.
    EXPECT_GT(lifted, labels[0]->ScreenBounds().height);
    EXPECT_LT(rising.front(), lifted / 2);
    EXPECT_FALSE(labels[1]->ScreenBounds().Overlaps(labels[0]->ScreenBounds()));

    // At the edge of touching, a pixel apart one frame and a pixel over the next: it stays where it is.
    const float touching = -1.5f + labels[0]->ScreenBounds().width / PixelsPerMetre();
    // Even frames overlap by a pixel and odd ones leave a pixel free. Both are within the 16
    // pixels of kHold, so the widened box still meets the human's label and the lift target does
    // not fall to zero on the odd frames.
    for (int i = 0; i < 40; ++i) {
        MoveTo({{-1.5f, 0, 0}, {touching + (i % 2 ? 1.0f : -1.0f) / PixelsPerMetre(), 0, 0}});
        Frame();
        EXPECT_NEAR(Lift(1), lifted, 1e-3f) << "frame " << i;
    }

    // Clearly clear of it: back down to where its character puts it.
    MoveTo({{-1.5f, 0, 0}, {touching + (NameAnchor::kHold + 8) / PixelsPerMetre(), 0, 0}});
    // The gap is now 16 + 8 = 24 pixels, wider than the hold, so staying at zero fits even with
    // the widened box and the label eases down.
    const std::vector<float> falling = riseOver(30, false);
    // Still above its resting place after the first frame, so it came down by easing and not in
    // one jump.
    EXPECT_GT(falling.front(), 0);
    EXPECT_NEAR(falling.back(), 0, 1e-3f);
    EXPECT_EQ(labels[1]->transform().position(), placed[1]);
}

}  // namespace
