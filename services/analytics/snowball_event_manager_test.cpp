#include "services/analytics/snowball_event_manager.h"

#include <gtest/gtest.h>

#include "services/analytics/analytics_test_support.h"
#include "services/analytics/my_analytics_manager.h"

namespace {

using Corvane::Analytics::AnalyticsManager;
using Corvane::Analytics::EventValue;
using Corvane::Analytics::ParameterType;
using Corvane::Analytics::testing::RecordingAdapter;

class SnowballEventManagerTest : public Corvane::Analytics::testing::AnalyticsTest {
protected:
    SnowballEventManagerTest() { AnalyticsManager::Instance().AddAdapter(recorder); }
    std::shared_ptr<RecordingAdapter> recorder = std::make_shared<RecordingAdapter>();
};

TEST_F(SnowballEventManagerTest, WinSendsTheResultBothPlaceEventsAndThenTheStatus) {
    SnowballEventManager::SendEventGameResult(12, 59, 3, 1, 7, 0.25f, 90);
    SnowballEventManager::SendEventPlayerStatus(12, 340, 8, 0.3f);
    EXPECT_EQ(recorder->Names(),
              (std::vector<std::string>{"game_result", "is_first_place", "is_in_third_place", "player_status"}));
    EXPECT_EQ(recorder->received[0].values,
              (std::vector<EventValue>{12, 59, 3, 1.0f, 7, 0.25f, 90}));
    EXPECT_EQ(recorder->received[3].values, (std::vector<EventValue>{12, 340, 8, 0.3f}));
}

TEST_F(SnowballEventManagerTest, PlaceEventsFollowTheFinishingPlace) {
    struct Case {
        int order;
        std::vector<std::string> names;
    };
    for (const auto& c : {Case{2, {"game_result", "is_in_third_place"}}, Case{3, {"game_result", "is_in_third_place"}},
                          Case{4, {"game_result"}}}) {
        recorder->received.clear();
        SnowballEventManager::SendEventGameResult(1, 30, 0, c.order, 1, 0, 60);
        EXPECT_EQ(recorder->Names(), c.names) << c.order;
    }
}

TEST_F(SnowballEventManagerTest, TheGamesKeysCarryTheirDeclaredNamesAndTypes) {
    const auto& result = SnowballEventManager::EventKeyGameResult();
    EXPECT_EQ(std::vector<std::string>(result.ParameterNames().begin(), result.ParameterNames().end()),
              (std::vector<std::string>{"play_count", "sec", "kill", "order", "rank", "victory_rate",
                                        "time_of_one_play"}));
    EXPECT_EQ(result.ParameterTypes()[3], ParameterType::Float);
    EXPECT_EQ(result.ParameterTypes()[5], ParameterType::Float);
    EXPECT_EQ(SnowballEventManager::EventKeyPlayerStatus().EventName(), "player_status");
    EXPECT_EQ(MyAnalyticsManager::Keys::UnlockSkinCount().KeyString, "unlock_skin_count");
    EXPECT_EQ(MyAnalyticsManager::Keys::UnlockSkinCount().EventKey.EventName(), "my_analytics_event");
}

TEST_F(SnowballEventManagerTest, TournamentNameAndSkinEvents) {
    SnowballEventManager::SendEventEndTournament(3, true);
    SnowballEventManager::SendEventStartTournament(4);
    SnowballEventManager::SendEventCollectPlayerName("Yuki");
    SnowballEventManager::SendEventChangeSkin("Santa");
    MyAnalyticsManager::SendEventUnlockSkinCount();
    EXPECT_EQ(recorder->Names(),
              (std::vector<std::string>{"tournament_end", "tournament_start", "name_collection", "change_skin"}));
    EXPECT_EQ(recorder->received[0].values, (std::vector<EventValue>{3, true}));
    EXPECT_EQ(recorder->received[1].values, (std::vector<EventValue>{4}));
    EXPECT_EQ(recorder->received[2].values, (std::vector<EventValue>{std::string("Yuki")}));
}

}  // namespace
