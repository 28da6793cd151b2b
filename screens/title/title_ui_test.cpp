#include "screens/title/title_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::DateTime;

struct TimerCase {
    const char* what;
    DateTime now;
    bool isFinished;
    DateTime finishTime;
    std::string shown;
};

TEST(TitleUITournamentTimer, CountsDownToTheFinishOrToMidnightAndShowsNeitherDaysNorASign) {
    const std::vector<TimerCase> cases{
        {"to the end of the window", DateTime(2026, 12, 27, 20, 0, 0), false, DateTime(2026, 12, 27, 21, 30, 5),
         "01:30:05"},
        {"to midnight once finished", DateTime(2026, 12, 27, 20, 0, 0), true, DateTime(2026, 12, 27, 21, 30, 5),
         "04:00:00"},
        {"a window that passed unfinished shows the time since, unsigned", DateTime(2026, 12, 27, 22, 0, 10),
         false, DateTime(2026, 12, 27, 21, 59, 0), "00:01:10"},
        {"whole days are left out", DateTime(2026, 12, 27, 20, 0, 0), false, DateTime(2026, 12, 29, 21, 0, 0),
         "01:00:00"},
    };
    for (const TimerCase& c : cases) {
        EXPECT_EQ(TitleUI::TournamentTimerText(c.now, c.isFinished, c.finishTime), c.shown) << c.what;
    }
}

}  // namespace
