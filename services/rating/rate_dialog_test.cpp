/*
 * Plays touches on the real dialog and checks the lit stars, the score held by the manager, the
 * analytics event and the address opened. Most tests show the dialog through the manager, wait
 * until it takes input, feed pointer events and run a frame so that they are handled. Restart
 * gives a manager that goes on from the saved state, which is how the tests check when the
 * question may come back.
 */
#include "services/rating/rate_dialog.h"

#include "services/rating/rate_test_support.h"

namespace Corvane::Store::Rate {
namespace {

using engine::Input;
using engine::TimeSpan;
using State = RateManager::RateState;

class RateDialogTest : public testing::RateTest {
  protected:
    // Shows the dialog and waits until it takes input.
    RateDialog& ShowAndWait() {
        EXPECT_TRUE(Manager().ShowRateDialog());
        RateDialog& dialog = *Manager().Dialog();
        // Longer than the 0.5 seconds of waitTapDuration, so the dialog accepts touches from here
        // on.
        Run(0.6f);
        return dialog;
    }
    static engine::Vector2 StarPoint(RateDialog& dialog, int index) { return ScreenPoint(*dialog.Stars()[index]); }
    // Which stars show on, first to fifth.
    static std::vector<bool> Lit(RateDialog& dialog) {
        // Compares each star's colour with its state as well, so a star that is on but drawn as
        // off fails here.
        std::vector<bool> lit;
        for (RateStar* star : dialog.Stars()) {
            const bool on = star->IsOn();
            EXPECT_EQ(star->image->color(), on ? testing::kOn : testing::kOff);
            lit.push_back(on);
        }
        return lit;
    }
    // Lies on the background but outside the dialog, so a tap here puts the question off.
    static constexpr engine::Vector2 kBesideTheDialog{20, 20};
};

// Star four is index 3 and star two is index 1. The score follows the slide both ways, so the
// stars above the new one go dark again. Two is a low score, which opens a mail instead of the
// store page.
TEST_F(RateDialogTest, PressingStarFourSlidingToStarTwoAndReleasingRatesTwoAndOpensTheMail) {
    RateDialog& dialog = ShowAndWait();
    EXPECT_EQ(Lit(dialog), (std::vector<bool>{false, false, false, false, false}));
    Input::FeedPointerDown(StarPoint(dialog, 3));
    ui.Frame();
    EXPECT_EQ(Lit(dialog), (std::vector<bool>{true, true, true, true, false}));
    Input::FeedPointerMove(StarPoint(dialog, 1));
    ui.Frame();
    EXPECT_EQ(Lit(dialog), (std::vector<bool>{true, true, false, false, false}));
    Input::FeedPointerUp(StarPoint(dialog, 1));
    ui.Frame();

    EXPECT_EQ(Manager().State(), State::Rated);
    EXPECT_EQ(Manager().RateScore(), 2);
    ASSERT_EQ(EventNames(), std::vector<std::string>{"post_rate_score"});
    EXPECT_EQ(recorder->received[0].values, (std::vector<Analytics::EventValue>{2}));
    ASSERT_EQ(OpenedUrls().size(), 1u);
    EXPECT_EQ(OpenedUrls()[0].rfind("mailto:", 0), 0u);
    EXPECT_EQ(Manager().Dialog(), nullptr);
    EXPECT_TRUE(ui.scene.FindObjectsOfType<RateDialog>().empty());
}

TEST_F(RateDialogTest, ReleasingOnStarFourOrFiveOpensTheStorePageAndThePromptNeverComesAgain) {
    // These are indexes: 3 and 4 stand for scores of 4 and 5.
    for (int star : {3, 4}) {
        SCOPED_TRACE(star);
        engine::Platform::Values().openedUrls.clear();
        // The round before left the state at Rated, which would keep the dialog from showing
        // again.
        Restart().ResetData();
        RateDialog& dialog = ShowAndWait();
        ui.Tap(StarPoint(dialog, star));
        EXPECT_EQ(Manager().RateScore(), star + 1);
        EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"market://details?id=io.tundrix.game"});
        // About ten years, far beyond the twelve hours of a postponed question.
        clock.Advance(TimeSpan::FromDays(3650));
        EXPECT_FALSE(Restart().ShowRateDialog());
    }
}

TEST_F(RateDialogTest, ABackgroundTapInTheFirstHalfSecondDoesNothingAndLaterPutsTheQuestionOffForTwelveHours) {
    ASSERT_TRUE(Manager().ShowRateDialog());
    // 0.4 seconds is inside the wait of 0.5; the further 0.2 below brings it to 0.6, when taps
    // count.
    Run(0.4f);
    ui.Tap(kBesideTheDialog);
    EXPECT_NE(Manager().Dialog(), nullptr);
    // An ignored tap must not count as a postponement either.
    EXPECT_EQ(Manager().CountToShow(), 0);

    Run(0.2f);
    ui.Tap(kBesideTheDialog);
    EXPECT_EQ(Manager().Dialog(), nullptr);
    EXPECT_EQ(Manager().State(), State::Unrated);
    EXPECT_EQ(Manager().CountToShow(), 1);
    EXPECT_TRUE(EventNames().empty());
    EXPECT_TRUE(OpenedUrls().empty());

    clock.Advance(TimeSpan::FromHours(11));
    EXPECT_FALSE(Restart().ShowRateDialog());
    // 11 + 1 = 12 hours: the limit itself is enough, and the refused attempt at 11 hours does not
    // start the wait again.
    clock.Advance(TimeSpan::FromHours(1));
    EXPECT_TRUE(Restart().ShowRateDialog());
}

TEST_F(RateDialogTest, APressThatBeganBeforeTheDialogTookInputRatesNothingWhenReleased) {
    ASSERT_TRUE(Manager().ShowRateDialog());
    ui.Frame();  // laid out
    // A reference notices if the dialog is destroyed, which the test checks before using it again
    // below.
    engine::Ref<RateDialog> dialog(Manager().Dialog());
    const engine::Vector2 fifth = StarPoint(*dialog, 4);
    Input::FeedPointerDown(fifth);
    ui.Frame();
    // The release now falls after the wait, so only the missing selection can keep it from rating.
    Run(0.6f);
    Input::FeedPointerUp(fifth);
    ui.Frame();
    EXPECT_EQ(Manager().State(), State::Unrated);
    EXPECT_EQ(Manager().CountToShow(), 0);
    EXPECT_TRUE(OpenedUrls().empty());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Manager().Dialog(), dialog.Get());
    EXPECT_EQ(dialog->RateScore(), 0);
}

TEST_F(RateDialogTest, TheScoreIsClampedAndLightsThatManyStarsInIndexOrder) {
    RateDialog& dialog = ShowAndWait();
    // Scores outside 0 to 5 move to the nearer end: -2 becomes 0 and 9 becomes 5.
    const std::pair<int, int> cases[] = {{-2, 0}, {0, 0}, {3, 3}, {5, 5}, {9, 5}};
    for (const auto& [asked, score] : cases) {
        SCOPED_TRACE(asked);
        dialog.SetRateScore(asked, false);
        EXPECT_EQ(dialog.RateScore(), score);
        std::vector<bool> expected(5, false);
        for (int i = 0; i < score; ++i)
            expected[i] = true;
        EXPECT_EQ(Lit(dialog), expected);
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog.Stars()[i]->Index(), i);
}

TEST_F(RateDialogTest, AStarThatLightsUpPulsesFromOnePointOneBackToOneOverHalfASecond) {
    RateDialog& dialog = ShowAndWait();
    dialog.SetRateScore(2, true);
    RateStar& second = *dialog.Stars()[1];
    EXPECT_FLOAT_EQ(second.transform().localScale().x, 1.1f);
    Run(0.1f);
    EXPECT_LT(second.transform().localScale().x, 1.1f);
    EXPECT_GT(second.transform().localScale().x, 1.0f);
    // 0.1 + 0.45 = 0.55 seconds, just past the half second of the pulse.
    Run(0.45f);
    EXPECT_EQ(second.transform().localScale(), engine::Vector3(1));
    dialog.SetRateScore(2, true);  // already on: no new pulse
    EXPECT_EQ(second.transform().localScale(), engine::Vector3(1));
    // The third star is newly lit here, but without animation its size stays at 1.
    dialog.SetRateScore(3, false);
    EXPECT_EQ(dialog.Stars()[2]->transform().localScale(), engine::Vector3(1));
}

TEST_F(RateDialogTest, TheCanvasFollowsTheScreensShape) {
    const struct {
        int width, height;
        engine::Vector2 reference;
    } cases[] = {{540, 960, RateDialog::PortraitReference}, {1280, 720, RateDialog::LandscapeReference}};
    for (const auto& c : cases) {
        engine::Platform::Values().screenWidth = c.width;
        engine::Platform::Values().screenHeight = c.height;
        // The canvas reads the screen size once, in Awake, so each shape needs a newly made
        // dialog.
        ASSERT_TRUE(Restart().ShowRateDialog());
        EXPECT_EQ(Manager().Dialog()->gameObject().GetComponent<engine::CanvasScaler>()->referenceResolution,
                  c.reference);
    }
}

}  // namespace
}  // namespace Corvane::Store::Rate
