/*
 * Checks how one JSON entry is parsed, validated, scheduled and printed, and how a list of entries
 * is filtered. The current time is passed in as an argument, so no clock has to be faked. Refused
 * or doubtful values are followed through the warnings they log as well as through the results.
 * The last tests cover the time span parser on its own and the config that holds the entries.
 */
#include "services/notification/reengagement_notification.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"

namespace Corvane::Notification {
namespace {

using engine::DateTime;
using engine::TimeSpan;
using Type = ReengagementNotification::NotificationType;

// Goes through from_json, so a test meets the same trimming and defaults as an entry read from a
// real list.
ReengagementNotification Entry(const char* json) {
    ReengagementNotification entry;
    from_json(engine::Json::parse(json), entry);
    return entry;
}

TEST(ReengagementNotification, EachEntryIsCheckedAndScheduledFromTheSuspension) {
    struct Case {
        const char* json;
        DateTime now;
        bool valid;
        // Compared only when valid is true, so the rows of refused entries can leave it as {}.
        DateTime schedule;
        // Stays 1 when there is no repeat and also when the repeat is refused.
        int count;
        const char* warning;  // a fragment of the one warning expected, or empty
        // A null pointer skips the check of the printed text.
        const char* text;
    };
    // One moment lies before 21:00 and one after it, to show when a time of day moves on to the
    // next day.
    const DateTime morning(2024, 3, 10, 8, 0, 0), night(2024, 3, 10, 22, 30, 0);
    // At 22:30 a plain "21:00" has passed and becomes 11 March. With "2d" the days are counted
    // from the date alone, so 08:00 and 22:30 both give 12 March at 21:00. A repeat without a
    // count gives 100, and a count of 5000000 is cut to 100; both stay valid but warn. A count
    // that is 0 or no number makes the entry invalid. As a time, "5" means five days and "1.02:00"
    // means 26 hours, so neither is a time of day.
    const Case cases[] = {
        {R"({"body": " Come back ", "delay": "1h"})", morning, true, DateTime(2024, 3, 10, 9, 0, 0), 1, "",
         "[Reengagement: Delayed(1h) - Come back]"},
        {R"({"body": "Come back"})", morning, false, morning, 1, "", "[Reengagement: Delayed() - Come back]"},
        {R"({"body": "b", "time": "21:00"})", morning, true, DateTime(2024, 3, 10, 21, 0, 0), 1, "",
         "[Reengagement: Timed(+21:00) - b]"},
        {R"({"body": "b", "time": "21:00"})", night, true, DateTime(2024, 3, 11, 21, 0, 0), 1, "", nullptr},
        {R"({"body": "b", "time": "21:00", "delay": "2d"})", morning, true, DateTime(2024, 3, 12, 21, 0, 0), 1, "",
         "[Reengagement: Timed(2d+21:00) - b]"},
        {R"({"body": "b", "time": "21:00", "delay": "2d"})", night, true, DateTime(2024, 3, 12, 21, 0, 0), 1, "",
         nullptr},
        {R"({"body": "b", "delay": "1h", "repeat": "1d"})", morning, true, DateTime(2024, 3, 10, 9, 0, 0), 100,
         "Repeat Count 100(MaxRepeatCount) is not recomended", "[Reengagement: Delayed(1h 1d) - b]"},
        {R"({"body": "b", "delay": "1h", "repeat": "1dx3"})", morning, true, DateTime(2024, 3, 10, 9, 0, 0), 3, "",
         nullptr},
        {R"({"body": "b", "delay": "1h", "repeat": "1DX3"})", morning, true, DateTime(2024, 3, 10, 9, 0, 0), 3, "",
         nullptr},
        {R"({"body": "b", "delay": "1h", "repeat": "1dx0"})",
         morning,
         false,
         {},
         1,
         "The repeat count[0] is invalid",
         nullptr},
        {R"({"body": "b", "delay": "1h", "repeat": "1dxabc"})",
         morning,
         false,
         {},
         1,
         "The repeat count[0] is invalid",
         nullptr},
        {R"({"body": "b", "delay": "1h", "repeat": "0dx2"})",
         morning,
         false,
         {},
         1,
         "Fail to parse repeat interval for 0dx2",
         nullptr},
        {R"({"body": "b", "delay": "1h", "repeat": "1dx5000000"})", morning, true, DateTime(2024, 3, 10, 9, 0, 0), 100,
         "The repeat count[5000000] is above 100", nullptr},
        {R"({"body": "b", "delay": "-1h"})", morning, false, {}, 1, "Fail to parse delay for -1h", nullptr},
        {R"({"body": "b", "delay": "soon"})", morning, false, {}, 1, "Fail to parse delay for soon", nullptr},
        {R"({"body": "b", "time": "25:00"})",
         morning,
         false,
         {},
         1,
         "Fail to parse time for 25:00",
         "[Reengagement: Undefined]"},
        {R"({"body": "b", "time": "5"})", morning, false, {}, 1, "Fail to parse time for 5: not a time of day",
         "[Reengagement: Undefined]"},
        {R"({"body": "b", "time": "1.02:00"})", morning, false, {}, 1,
         "Fail to parse time for 1.02:00: not a time of day", "[Reengagement: Undefined]"},
        {R"({"body": "b", "delay": "100000000w"})", morning, false, {}, 1, "", nullptr},
        {R"({"body": "   ", "delay": "1h"})", morning, false, {}, 1, "", nullptr},
        {R"({"title": "T", "delay": "1h"})", morning, false, {}, 1, "", nullptr},
    };
    for (const auto& c : cases) {
        // A new capture for each case, made before the entry is parsed, so that the count below
        // covers this entry alone.
        engine::LogCapture log;
        auto entry = Entry(c.json);
        EXPECT_EQ(entry.IsValid(c.now), c.valid) << c.json;
        if (c.valid) {
            EXPECT_EQ(entry.Schedule(c.now), c.schedule) << c.json;
        }
        EXPECT_EQ(entry.RepeatCount(), c.count) << c.json;
        // Counted after parsing, IsValid, Schedule and RepeatCount have run: a warning logged
        // again by a later call would fail here.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), *c.warning ? 1 : 0) << c.json;
        if (*c.warning) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning)) << c.json;
        }
        if (c.text) {
            EXPECT_EQ(entry.ToString(), c.text) << c.json;
        }
    }
}

// The body moves up only when the title is missing; the text below it is then a fixed invitation.
// A badge that is not given reads as -1, which keeps it apart from a real badge number. The titled
// entry has no delay or time, so these getters do not depend on a valid schedule.
TEST(ReengagementNotification, WithoutATitleTheBodyBecomesTheTitle) {
    auto plain = Entry(R"({"body": "Your snowball waits", "delay": "1h"})");
    EXPECT_EQ(plain.Title(), "Your snowball waits");
    EXPECT_EQ(plain.Body(), "Tap to play!");
    EXPECT_EQ(plain.Badge(), -1);
    auto titled = Entry(R"({"title": "Tundrix.io", "body": "Your snowball waits", "badge": 2})");
    EXPECT_EQ(titled.Title(), "Tundrix.io");
    EXPECT_EQ(titled.Body(), "Your snowball waits");
    EXPECT_EQ(titled.Badge(), 2);
}

TEST(ReengagementNotification, StandardTimeSpanTexts) {
    using P = ReengagementNotification;
    // 7 hours and 30 minutes are 7 * 60 + 30 = 450 minutes.
    EXPECT_EQ(P::ParseStandardTimeSpan("7:30"), TimeSpan::FromMinutes(450));
    // Spaces around the text are ignored; 7 * 3600 + 30 * 60 + 15 = 27015 seconds.
    EXPECT_EQ(P::ParseStandardTimeSpan(" 07:30:15 "), TimeSpan::FromSeconds(27015));
    // The number before the dot is days: 24 + 2 = 26 hours.
    EXPECT_EQ(P::ParseStandardTimeSpan("1.02:00"), TimeSpan::FromHours(26));
    EXPECT_EQ(P::ParseStandardTimeSpan("00:00:01.5"), TimeSpan::FromMilliseconds(1500));
    // A number alone is days, not hours or seconds.
    EXPECT_EQ(P::ParseStandardTimeSpan("3"), TimeSpan::FromDays(3));
    // Minutes end at 59 and hours at 23, so a full day cannot be written as "24:00". A sign, a
    // fourth field, a letter or an empty field also refuses the whole text.
    for (const char* bad : {"", "12:60", "24:00", "-1:00", "1:2:3:4", "a:00", "9:"}) {
        EXPECT_FALSE(P::ParseStandardTimeSpan(bad).has_value()) << bad;
    }
}

TEST(ReengagementRemoteConfig, KeepsOnlyTheValidEntriesAndAnAbsentListStaysAbsent) {
    ReengagementRemoteConfig config;
    // Of the four elements, the second has an empty body and the third is not an object; neither
    // may stop the rest from loading.
    from_json(
        engine::Json::parse(
            R"({"notifications": [{"body": "a", "delay": "1h"}, {"body": ""}, 5, {"body": "c", "time": "9:00"}]})"),
        config);
    const DateTime now(2024, 3, 10, 8, 0, 0);
    EXPECT_EQ(config.GetValidNotifications(now).size(), 2u);
    // The config's own list is down to the two valid entries as well, so the text printed next
    // shows only these.
    EXPECT_EQ(config.notifications->size(), 2u);
    EXPECT_EQ(config.ToString(),
              "ReengagementNotifications: \n  [Reengagement: Delayed(1h) - a]\n  [Reengagement: Timed(+9:00) - c]");
    ReengagementRemoteConfig empty;
    from_json(engine::Json::parse("{}"), empty);
    EXPECT_TRUE(empty.GetValidNotifications(now).empty());
    // Asking for the valid entries must not create a list: absent stays distinct from empty.
    EXPECT_FALSE(empty.notifications.has_value());
}

}  // namespace
}  // namespace Corvane::Notification
