#include "framework/stage/stage_score_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/user/user_data_manager.h"
#include "services/analytics/analytics_test_support.h"

namespace Corvane::StageSystem {
namespace {

using Analytics::EventValue;
using Analytics::testing::RecordingAdapter;

class StageScoreManagerTest : public Analytics::testing::AnalyticsTest {
protected:
    StageScoreManagerTest() {
        StageScoreManager::ResetSharedForTests();
        Analytics::AnalyticsManager::Instance().AddAdapter(recorder);
    }
    ~StageScoreManagerTest() override { StageScoreManager::ResetSharedForTests(); }

    StageScoreManager& Stages() { return StageScoreManager::Default(); }
    User::UserDataManager& Records() { return User::UserDataManager::Instance(); }
    std::vector<std::string> Sent() {
        auto names = recorder->Names();
        recorder->received.clear();
        return names;
    }

    std::shared_ptr<RecordingAdapter> recorder = std::make_shared<RecordingAdapter>();
};

TEST_F(StageScoreManagerTest, StartsOfStageZeroBeginAPlaythroughAndTheFirstStartIsMarked) {
    Stages().StartStage(0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"playthrough_start", "stage_first_start", "stage_start"}));
    Stages().StartStage(0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"playthrough_start", "stage_start"}));
    Stages().StartStage(4);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"stage_first_start", "stage_start"}));
    EXPECT_EQ(Stages().GetScoreSet(0)->playCount, 2);
    EXPECT_TRUE(Stages().GetScoreSet(0)->isStartStageCalled);
    EXPECT_EQ(Stages().LastPlayStageID(), 4);
}

TEST_F(StageScoreManagerTest, AFailureThenAClearOfANewStageCountsTwoPlaysAndOneFailureBeforeTheFirstClear) {
    Stages().StartStage(3);
    Stages().Fail(3);
    Stages().StartStage(3);
    Sent();
    EXPECT_TRUE(Stages().Success(3, 120, 1));
    auto set = *Stages().GetScoreSet(3);
    EXPECT_EQ(set.playCount, 2);
    EXPECT_EQ(set.clearCount, 1);
    EXPECT_EQ(set.bestScore, 120);
    EXPECT_FALSE(set.isStartStageCalled);
    EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"stage_first_end", "stage_end", "post_score"}));
    EXPECT_EQ(recorder->received[0].values, (std::vector<EventValue>{std::string("Normal:000003"), 1}));
    EXPECT_EQ(recorder->received[1].values, (std::vector<EventValue>{std::string("Normal:000003"), true}));
    EXPECT_EQ(recorder->received[2].values,
              (std::vector<EventValue>{std::string("Normal:000003"), int64_t{120}, 1}));
    EXPECT_EQ(Records().GetTotalGames(), 2);
    EXPECT_EQ(Records().GetTotalClearedGames(), 1);
    EXPECT_EQ(Records().GetTotalContinues(), 1);
}

TEST_F(StageScoreManagerTest, ClearWithoutAStartCountsThePlayAndTheClear) {
    EXPECT_FALSE(Stages().Success(8, 50, 0));  // a first clear without a start is no new best, though it is kept
    EXPECT_EQ(Stages().GetBestScore(8, -1), 50);
    EXPECT_FALSE(Stages().Success(8, 40, 2));
    auto set = *Stages().GetScoreSet(8);
    EXPECT_EQ(set.playCount, 2);
    EXPECT_EQ(set.clearCount, 2);
    EXPECT_EQ(set.lastScore, 40);
    EXPECT_EQ(set.totalScore, 90);
    EXPECT_EQ(set.totalContinueCount, 2);
    EXPECT_DOUBLE_EQ(set.AverageScore(), 45);
    EXPECT_FALSE(std::isfinite(ScoreSet{}.AverageScore()));
}

TEST_F(StageScoreManagerTest, ASumOfScoresAtItsMaximumStaysThere) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    Stages().Success(5, kMax, 0);
    Stages().Success(5, kMax, 0);
    EXPECT_EQ(Stages().GetScoreSet(5)->totalScore, kMax);
    EXPECT_EQ(Stages().GetScoreSet(5)->clearCount, 2);
}

TEST_F(StageScoreManagerTest, StagesLiveInBlocksOfAHundredNamedAfterTheMode) {
    Stages().StartStage(150);
    EXPECT_EQ(Stages().ToKVSKey(150), "Normal.Til100");
    EXPECT_EQ(Stages().GetStageName(150), "Normal:000150");
    EXPECT_TRUE(Storages::KeyValueStore::Get("Normal.Normal.Til100").HasKey("150"));
    EXPECT_FALSE(Storages::KeyValueStore::Get("Normal.Normal.Til0").HasKey("150"));
    EXPECT_EQ(Storages::KeyValueStore::Get("Normal.MetaData").GetInt("LastPlayStageID", 0), 150);
    EXPECT_EQ(StageScoreManager::BonusStage().GetStageName(7), "Bonus:000007");
    EXPECT_EQ(Stages().GetBestScore(99, -1), -1);
    EXPECT_FALSE(Stages().HasScoreSet(99));
}

TEST_F(StageScoreManagerTest, HighestClearedStageNeverGoesDown) {
    Stages().Success(7, 1, 0);
    Stages().Success(3, 1, 0);
    EXPECT_EQ(Stages().MaxClearStageID(), 7);
    EXPECT_EQ(Stages().LastClearStageID(), 3);
    EXPECT_EQ(Stages().LastPlayStageID(), 3);
}

TEST_F(StageScoreManagerTest, TheTenthFinishedPlaySendsItsEventOnceOnAFailureAsOnAClear) {
    for (int i = 0; i < 9; ++i) Stages().Fail(1);
    Sent();
    Stages().Fail(2);
    // The tenth counted play also meets the shipped ten-games achievement, checked as the play is counted.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"unlock_achievement", "stage_end", "play_10_times"}));
    Stages().Success(2, 5, 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"stage_first_end", "stage_end", "post_score"}));

    Records().ResetData();
    for (int i = 0; i < 9; ++i) Stages().Fail(1);
    Sent();
    Stages().Success(2, 5, 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"stage_end", "post_score", "play_10_times"}));
}

TEST_F(StageScoreManagerTest, NegativeContinueCountIsRefusedBeforeAnythingIsWrittenOrSent) {
    Stages().StartStage(5);
    Sent();
    const auto before = *Stages().GetScoreSet(5);
    EXPECT_THROW(Stages().Success(5, 10, -1), std::invalid_argument);
    const auto after = *Stages().GetScoreSet(5);
    EXPECT_EQ(engine::Json(after), engine::Json(before));
    EXPECT_EQ(Stages().LastClearStageID(), 0);
    EXPECT_EQ(Records().GetTotalGames(), 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(StageScoreManagerTest, EachMatchReportedAsStageZeroAndStageNIsCountedTwice) {
    Stages().StartStage(0);
    Stages().StartStage(1);
    Stages().Success(0, 3, 0);
    Stages().Success(1, 3, 0);
    EXPECT_EQ(Records().GetTotalGames(), 2);
    EXPECT_EQ(Records().GetTotalClearedGames(), 2);
}

TEST_F(StageScoreManagerTest, WithoutCooperationNothingIsCountedOrSentButASkipIsAlwaysReported) {
    auto& stages = Stages();
    stages.CoorperateWithAnalyticsManager = false;
    stages.CoorperateWithUserDataManager = false;
    stages.StartStage(0);
    stages.Fail(0);
    stages.Success(0, 9, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Records().GetTotalGames(), 0);
    stages.SkipStage(2);
    EXPECT_EQ(recorder->Names(), std::vector<std::string>{"stage_skip"});
    EXPECT_EQ(recorder->received[0].values, std::vector<EventValue>{std::string("Normal:000002")});
}

struct StageNote {
    int stars = 0;
    TUNDRIX_JSON_FIELDS(StageNote, stars)
};

TEST_F(StageScoreManagerTest, StageDataLivesBesideTheRecordWithoutTouchingIt) {
    Stages().Success(12, 30, 0);
    Stages().SaveStageData(12, StageNote{3});
    EXPECT_EQ(Stages().LoadStageData<StageNote>(12)->stars, 3);
    EXPECT_TRUE(Storages::KeyValueStore::Get("Normal.Normal.Til0").HasKey("12.Data"));
    Stages().DeleteStageData(12);
    EXPECT_FALSE(Stages().LoadStageData<StageNote>(12));
    EXPECT_EQ(Stages().GetBestScore(12, 0), 30);
}

TEST_F(StageScoreManagerTest, AComparisonOfItsOwnDecidesTheBest) {
    StageScoreManager fewest("TimeAttack", [](int64_t best, int64_t score) { return best == 0 || score < best; },
                             Storages::KeyValueStoreRepository::Default());
    fewest.CoorperateWithUserDataManager = false;
    fewest.StartStage(1);
    EXPECT_TRUE(fewest.Success(1, 40, 0));
    EXPECT_TRUE(fewest.Success(1, 35, 0));
    EXPECT_FALSE(fewest.Success(1, 50, 0));
    EXPECT_EQ(fewest.GetBestScore(1, 0), 35);
}

}  // namespace
}  // namespace Corvane::StageSystem
