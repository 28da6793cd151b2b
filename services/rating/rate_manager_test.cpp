/*
 * Checks RateManager against a fake clock that starts at 18:00 on 27 December 2026. Most tests put
 * a record in the preferences or give an answer, then call Restart, which drops the manager so
 * that the next one has to load what was stored. The rest look at what leaves the manager:
 * analytics events, opened links and the dialog in the scene.
 */
#include "services/rating/rate_manager.h"

#include "services/rating/rate_test_support.h"
#include "services/rating/uri_escape.h"

namespace Corvane::Store::Rate {
namespace {

using engine::DateTime;
using engine::TimeSpan;
using IOUtility::PlayerPrefs;
using State = RateManager::RateState;
using testing::RateTest;

using RateManagerTest = RateTest;

TEST_F(RateManagerTest, TheStoredAnswerAndItsAgeDecideWhetherTheDialogShows) {
    struct Case {
        const char* name;
        State state;
        TimeSpan age;  // since the stored answer
        bool shows;
    };
    // The ages sit on both sides of each limit. One second short of twelve hours hides the dialog
    // and exactly twelve shows it, because the age is compared with "at least".
    const Case cases[] = {
        {"put off 11 hours ago", State::Unrated, TimeSpan::FromHours(11), false},
        {"put off a second short of 12 hours ago", State::Unrated, TimeSpan::FromHours(12) - TimeSpan::FromSeconds(1),
         false},
        {"put off exactly 12 hours ago", State::Unrated, TimeSpan::FromHours(12), true},
        {"rated ten years ago", State::Rated, TimeSpan::FromDays(3650), false},
        {"refused 364 days ago", State::Refusal, TimeSpan::FromDays(364), false},
        {"refused 365 days ago", State::Refusal, TimeSpan::FromDays(365), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record goes straight into the preferences, so only a restarted manager sees it.
        // Eleven hours before 18:00 is stored as "20261227070000".
        Store(c.state, 0, (clock.Current() - c.age).ToString(RateManager::DateTimeFormat));
        EXPECT_EQ(Restart().ShowRateDialog(), c.shows);
        // The third case leaves a dialog behind and the fourth expects none, which works because
        // the restarted manager holds no reference to the earlier one.
        EXPECT_EQ(Manager().Dialog() != nullptr, c.shows);
    }
}

TEST_F(RateManagerTest, ANewOrUnreadableRecordCountsAsNeverAnsweredSoTheFirstWinShowsTheDialog) {
    struct Case {
        const char* name;
        const char* storedText;  // none: nothing stored
    };
    // Each text fails at a different point: the cut-off JSON cannot be read, state 7 is unknown,
    // month 13 is out of range and the slashed date has the wrong length. For the two bad dates
    // only the date falls back; the rest of the record is kept.
    const Case cases[] = {
        {"nothing stored", nullptr},
        {"not JSON", "{\"State\": 0,"},
        {"an unknown state",
         R"({"State": 7, "RateScore": 0, "CountToShow": 3, "changedStateDateTime": "20261227170000"})"},
        {"a date that is no date",
         R"({"State": 0, "RateScore": 0, "CountToShow": 1, "changedStateDateTime": "20261327170000"})"},
        {"a date in another format",
         R"({"State": 0, "RateScore": 0, "CountToShow": 1, "changedStateDateTime": "12/27/2026 17:00:00"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's text, so that a case without text really starts with nothing
        // stored.
        PlayerPrefs::DeleteEncryptedKey(RateManager::DataKey);
        if (c.storedText)
            PlayerPrefs::SetEncryptedString(RateManager::DataKey, c.storedText);
        RateManager& manager = Restart();
        EXPECT_EQ(manager.State(), State::Unrated);
        EXPECT_EQ(manager.Data().ChangedStateDateTime(), DateTime::MinValue);
        EXPECT_TRUE(manager.ShowRateDialog());
    }
}

TEST_F(RateManagerTest, AnAnswerIsStoredWithItsLocalTimeAndCountedAndSurvivesARestart) {
    Manager().Postpone();
    // Thirteen hours after 18:00 is 07:00 on the 28th, so the time checked below can only come
    // from the second answer.
    clock.Advance(TimeSpan::FromHours(13));
    Manager().SetState(State::Rated, 4);

    RateManager& next = Restart();
    EXPECT_EQ(next.State(), State::Rated);
    EXPECT_EQ(next.RateScore(), 4);
    // The put-off and the rating each count once.
    EXPECT_EQ(next.CountToShow(), 2);
    EXPECT_EQ(next.Data().changedStateDateTime, "20261228070000");
    EXPECT_EQ(next.Data().ChangedStateDateTime(), DateTime(2026, 12, 28, 7, 0, 0));
    EXPECT_FALSE(next.ShowRateDialog());

    next.ResetData();
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey(RateManager::DataKey));
    // Restarting once more shows that the count is gone from storage and not just from memory.
    EXPECT_EQ(Restart().CountToShow(), 0);
}

TEST_F(RateManagerTest, APutOffCountsButSendsNoRatingEventWhileARatingSendsItsScore) {
    Manager().Postpone();
    EXPECT_EQ(Manager().CountToShow(), 1);
    // The score of a put-off is 0, below the 1 from which SetState sends the event.
    EXPECT_TRUE(EventNames().empty());
    Manager().SetState(State::Rated, 2);
    ASSERT_EQ(EventNames(), std::vector<std::string>{"post_rate_score"});
    EXPECT_EQ(recorder->received[0].values, (std::vector<Analytics::EventValue>{2}));
}

TEST_F(RateManagerTest, FourOrFiveStarsOpenTheStorePageAndOneToThreeTheFeedbackMail) {
    const std::string store = "market://details?id=io.tundrix.game";
    const std::string mail =
        "mailto:support+io.tundrix.game@example.com?subject=Tundrix.io%281.0.0%29%20Feedback"
        "&body=Please%20tell%20us%20what%20you%20didn%27t%20like%3A%20";
    const std::pair<int, std::string> cases[] = {{1, mail}, {2, mail}, {3, mail}, {4, store}, {5, store}};
    for (const auto& [score, url] : cases) {
        SCOPED_TRACE(score);
        // Cleared for each score, so that the comparison also proves that exactly one link was
        // opened.
        engine::Platform::Values().openedUrls.clear();
        // Rate does not look at the stored answer, so the rating left by the previous case does
        // not stop this one.
        Restart().Rate(score);
        EXPECT_EQ(OpenedUrls(), std::vector<std::string>{url});
        EXPECT_EQ(Manager().State(), State::Rated);
    }
}

TEST_F(RateManagerTest, OutsideValuesCannotAddPartsToTheLinks) {
    auto& platform = engine::Platform::Values();
    // These values have to be set before Restart, because Init writes the identifier into the mail
    // address. StoreUrl reads it only when called.
    platform.applicationIdentifier = "io.x&referrer=evil?\n";
    platform.productName = "Snow & Ice/2 #1";
    platform.applicationVersion = "2.0 beta";
    RateManager& manager = Restart();
    EXPECT_EQ(RateManager::StoreUrl(), "market://details?id=io.x%26referrer%3Devil%3F%0A");
    // In the address + and @ stay as they are, while &, =, ? and the line break are encoded. In
    // the subject / becomes %2F and # becomes %23.
    EXPECT_EQ(manager.FeedbackMailUrl(),
              "mailto:support+io.x%26referrer%3Devil%3F%0A@example.com"
              "?subject=Snow%20%26%20Ice%2F2%20%231%282.0%20beta%29%20Feedback"
              "&body=Please%20tell%20us%20what%20you%20didn%27t%20like%3A%20");
    // The letter is two bytes in UTF-8, and each byte gets its own %XX.
    EXPECT_EQ(UriEscape::EscapeDataString("é"), "%C3%A9");
}

TEST_F(RateManagerTest, WithoutATemplateTheDialogCannotShowAndThatIsReported) {
    RateManager& manager = Manager();
    // Nothing is stored, so the age check passes and the missing template is the only thing left
    // to stop the dialog.
    manager.rateDialogTemplate.clear();
    EXPECT_FALSE(manager.ShowRateDialog());
    EXPECT_EQ(EventNames(), std::vector<std::string>{"fail_to_show_rate_dialog"});
}

TEST_F(RateManagerTest, ADialogLeftOpenIsShownAgainUnchangedRatherThanMadeTwice) {
    RateManager& manager = Manager();
    ASSERT_TRUE(manager.ShowRateDialog());
    RateDialog* first = manager.Dialog();
    first->SetRateScore(3, false);
    // Showing the dialog records no answer, so the second call is allowed as well.
    ASSERT_TRUE(manager.ShowRateDialog());
    EXPECT_EQ(manager.Dialog(), first);
    EXPECT_EQ(first->RateScore(), 3);
    // Searches the scene itself, which would also find a second dialog that the manager does not
    // refer to.
    EXPECT_EQ(ui.scene.FindObjectsOfType<RateDialog>().size(), 1u);
}

TEST_F(RateManagerTest, TheShippedSettingsNameTheTemplateAndTheIntervals) {
    // Uses Instance directly, because the fixture's Manager would replace the template name being
    // checked.
    RateManager& manager = RateManager::Instance();
    EXPECT_EQ(manager.rateDialogTemplate, "RateDialog");
    EXPECT_EQ(manager.intervalOnPostponed.ToTimeSpan(), TimeSpan::FromHours(12));
    EXPECT_EQ(manager.intervalOnRefused.ToTimeSpan(), TimeSpan::FromDays(365));
    EXPECT_EQ(manager.emailAdress, "support+io.tundrix.game@example.com");
}

}  // namespace
}  // namespace Corvane::Store::Rate
