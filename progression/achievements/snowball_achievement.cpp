/*
 * Builds the achievements once from a table of row definitions and wires each to the event that
 * may fulfil it. For each definition SetAchievement creates a row, connects it to its skin and
 * then, by its trigger, subscribes it to a state or statistic, or files it in a list that the logo
 * or prize handler goes through. An event only makes the row test itself: conditions, ratios and
 * progress texts are closures that read the current statistics when called. The layout setting is
 * read at the build to choose the rows and again when gated events arrive.
 */
#include "progression/achievements/snowball_achievement.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/text/number_text.h"
#include "framework/storage/player_prefs.h"
#include "framework/user/achievement_system/achievement_manager.h"
#include "framework/user/user_data_manager.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "screens/title/title_ui.h"
#include "match/progress/score_manager.h"
#include "progression/skins/user_skin_manager.h"
#include "progression/tournament/tournament_manager.h"
#include "screens/popups/active_popup.h"
#include "screens/rank/rank_icons.h"

namespace {

using Corvane::User::AchievementSystem::AchievementManager;

// When a row is tried.
enum class Trigger {
    // The event itself stands for the win; the row's condition only looks at the mission mode.
    TwoFramesAfterSuccess,
    TitleLogo,
    InitEnd,
    SpecialReward,
    TopCount,
    KillPerOneGame,
    TotalKill,
    TotalBlowDistance,
    TotalRunLength,
    MaxSnowballSizeRate,
    RankGauge,
};

struct RowDef {
    // Identifies the row to the achievement manager, to Find and to PrizeIndexOf. It has to be
    // unique, since Find returns the first match.
    const char* key;
    const char* link;     // the skin the row unlocks
    bool levelLayoutOff;  // the row exists, and its trigger acts, only while the level layout is off
    Trigger trigger;
    const char* textKey;
    // Called once, while the row is built, to fill the placeholders of the description.
    std::function<std::vector<std::string>()> arguments;
    // For the logo and prize rows this is constantly true, so their trigger alone decides and any
    // attempt achieves them.
    std::function<bool()> condition;
    // Not clamped here: 75 kills against a target of 50 give 1.5.
    std::function<float()> ratio;
    std::function<std::string()> ratioText;
};

ScoreManager& Score() {
    return ScoreManager::Instance();
}
// Read at each call, so conditions follow the setting as it is when they are tested.
bool SecondMode() {
    return SettingManager::Instance().EnableDailyMission();
}
bool LevelLayout() {
    return SettingManager::Instance().EnableLevelSetting();
}
int TopCount() {
    return Score().TopCount();
}
int TotalKill() {
    return Score().TotalKillCount();
}
int RankGauge() {
    return Score().RankGauge();
}
// The loginTommorow row subtracts 1 from this count: at 1 its text reads 0/1, at 2 it is reached.
int LoginDays() {
    return Corvane::User::UserDataManager::Instance().GetTotalLoginDays();
}
int ContinuousDays() {
    return Corvane::User::UserDataManager::Instance().GetContinuousLoginDays();
}


// Wraps fixed values in the closure form RowDef wants. The values are copied into the closure, so
// they outlive this call.
std::function<std::vector<std::string>()> Args(std::vector<std::string> values) {
    return [values] { return values; };
}
std::function<std::vector<std::string>()> NoArgs() {
    return Args({});
}

// The tier is the last part of the text key: "gold" looks up common.rank.gold.
std::string Tier(const char* tier) {
    return LangLocalizer::Loc(std::string("common.rank.") + tier);
}

// "bronze II": the tier's name and the step of rank r within it.
std::function<std::vector<std::string>()> RankArgs(const char* tier, std::optional<int> rank) {
    // The texts are looked up when the closure runs, not when the table is made. The tier is
    // captured as a bare pointer, so it must be a string that outlives the closure, as the
    // literals in the table do.
    return [tier, rank] {
        std::string name = Tier(tier);
        // Without a rank the tier's name stands alone, as in the diamond, expert and master rows.
        if (rank) {
            name.append(" ").append(RankIcons::Instance().PartialRankFromRank(*rank));
        }
        return std::vector<std::string>{name};
    };
}

// "{0}/{target}" of a count.
std::function<std::string()> CountText(std::function<int()> value, int target, const char* separator = "/") {
    // The count is read anew for each text while the target stays fixed: 3 kills towards 50 read
    // "3/50". The separator is captured as a pointer and must outlive the closure.
    return [value, target, separator] { return std::to_string(value()) + separator + std::to_string(target); };
}

RowDef FirstPlaceTotal(const char* key, int target, bool needsFirstMode) {
    // The key serves as the skin's name too. With needsFirstMode the row cannot be reached while
    // the second mode is on, yet its progress keeps counting: 3 of 10 reads "3 / 10" with a ratio
    // of 0.3.
    return {key,
            key,
            false,
            Trigger::TopCount,
            "skin.firstplaceNtimes",
            Args({std::to_string(target)}),
            [target, needsFirstMode] { return TopCount() >= target && !(needsFirstMode && SecondMode()); },
            [target] { return static_cast<float>(TopCount()) / static_cast<float>(target); },
            CountText(TopCount, target, " / ")};
}

RowDef KillsInOneGame(const char* key, int target) {
    // The condition looks at the running match, but the progress shows the stored best. After 3
    // kills in an unfinished match the text can therefore still read "0/4".
    return {key,
            key,
            true,
            Trigger::KillPerOneGame,
            "skin.killperonegame",
            Args({std::to_string(target)}),
            [target] { return Score().KillPerOneGame() >= target && !SecondMode(); },
            [target] { return static_cast<float>(Score().MaxKillPer1Game()) / static_cast<float>(target); },
            CountText([] { return Score().MaxKillPer1Game(); }, target)};
}

RowDef TotalKills(const char* key, int target) {
    // Unlike the kills of one match, these count in both mission modes and the rows exist under
    // either layout.
    return {key,
            key,
            false,
            Trigger::TotalKill,
            "skin.killtotalN",
            Args({std::to_string(target)}),
            [target] { return TotalKill() >= target; },
            [target] { return static_cast<float>(TotalKill()) / static_cast<float>(target); },
            CountText(TotalKill, target)};
}

// A rank row: reached at that gauge rank; secondModeOnly rows only while the second mission mode is on.
RowDef Rank(const char* key, int target, bool secondModeOnly, const char* textKey,
            std::function<std::vector<std::string>()> arguments) {
    // A secondModeOnly row still reports progress in the first mode: at gauge rank 2 the
    // Rank1Silver1 row has a ratio of 1 but stays unreached.
    return {key,
            key,
            false,
            Trigger::RankGauge,
            textKey,
            std::move(arguments),
            [target, secondModeOnly] { return RankGauge() >= target && (!secondModeOnly || SecondMode()); },
            [target] { return static_cast<float>(RankGauge()) / static_cast<float>(target); },
            CountText(RankGauge, target)};
}

// The target is both the threshold and the rank whose step is named in the description, so the two
// stay in agreement.
RowDef StepRank(const char* key, int target, bool secondModeOnly, const char* tier) {
    return Rank(key, target, secondModeOnly, "skin.achieverank", RankArgs(tier, target));
}

// The level shown is passed as text and not derived from the target. In the table it is the target
// less 35: 45 goes with "10", 55 with "20", 85 with "50". A changed target needs its text changed
// too.
RowDef MythicRank(const char* key, int target, const char* level) {
    return Rank(key, target, false, "skin.achieveranksub", [level] {
        return std::vector<std::string>{Tier("mythic"), level};
    });
}

RowDef Run(const char* key, int target, bool levelLayoutOff, bool needsFirstMode) {
    return {key,
            key,
            levelLayoutOff,
            Trigger::TotalRunLength,
            "skin.runNm",
            Args({std::to_string(target)}),
            [target, needsFirstMode] {
                // Compares the exact length, whereas the progress text is rounded to the nearest
                // tenth, so 999.96 already reads as the full 1000 before the row is reached.
                return Score().TotalRunLength() >= static_cast<float>(target) && !(needsFirstMode && SecondMode());
            },
            [target] { return Score().TotalRunLength() / static_cast<float>(target); },
            [target] { return engine::FormatTenths(Score().TotalRunLength()) + "/" + std::to_string(target); }};
}

RowDef BiggerBall(const char* key, const char* link, int target, bool levelLayoutOff) {
    return {key,
            link,
            levelLayoutOff,
            Trigger::MaxSnowballSizeRate,
            "skin.snowballNtimesbigger",
            Args({std::to_string(target)}),
            [target] { return Score().MaxSnowballSizeRate() >= static_cast<float>(target) && !SecondMode(); },
            [target] { return Score().MaxSnowballSizeRate() / static_cast<float>(target); },
            [] { return "Best " + engine::FormatTenthsDown(Score().MaxSnowballSizeRate()); }};
}

// The order here is the order of the built rows. Five of the 39 rows need the level layout off,
// which leaves 34 with it on; the two table sizes in the class must follow when a row is added or
// removed.
std::vector<RowDef> Table() {
    return {
        {"champion", "champion", false, Trigger::TwoFramesAfterSuccess, "skin.firstplace", NoArgs(),
         [] { return !SecondMode(); }, [] { return static_cast<float>(TopCount()); }, CountText(TopCount, 1, " / ")},
        FirstPlaceTotal("champTotal10", 10, true),
        FirstPlaceTotal("champTotal30", 30, false),
        FirstPlaceTotal("champTotal50", 50, false),
        FirstPlaceTotal("champTotal100", 100, false),
        FirstPlaceTotal("champTotal200", 200, false),
        {"findHiddenButton", "findHiddenButton", true, Trigger::TitleLogo, "skin.findNinja", NoArgs(),
         [] { return true; }, [] { return 0.0f; }, [] { return std::string("0/1"); }},
        KillsInOneGame("Kill4In1Game", 4),
        KillsInOneGame("Kill6In1Game", 6),
        {"BlowDistanceTotal10000", "BlowDistanceTotal10000", false, Trigger::TotalBlowDistance, "skin.blowtotal",
         Args({"10000"}), [] { return Score().TotalBlowDistance() >= 10000.0f; },
         [] { return Score().TotalBlowDistance() / 10000.0f; },
         [] { return engine::FormatTenths(Score().TotalBlowDistance()) + "/10000"; }},
        TotalKills("KillTotal50", 50),
        TotalKills("KillTotal100", 100),
        TotalKills("KillTotal300", 300),
        TotalKills("KillTotal1000", 1000),
        {"loginTommorow", "loginTommorow", false, Trigger::InitEnd, "skin.logintomorrow", NoArgs(),
         [] { return LoginDays() > 1; }, [] { return static_cast<float>(LoginDays() - 1); },
         [] { return std::to_string(LoginDays() - 1) + "/1"; }},
        {"loginContinue7", "loginContinue7", false, Trigger::InitEnd, "skin.logincontinue", Args({"7"}),
         [] { return ContinuousDays() > 6; }, [] { return static_cast<float>(ContinuousDays()) / 7.0f; },
         CountText(ContinuousDays, 7)},
        StepRank("Rank1Silver", 1, false, "bronze"),
        StepRank("Rank1Silver1", 2, true, "bronze"),
        StepRank("Rank1Silver2", 3, true, "bronze"),
        StepRank("Rank1Silver3", 4, true, "bronze"),
        StepRank("Rank1Silver4", 5, true, "silver"),
        StepRank("Rank2Gold", 6, false, "silver"),
        StepRank("Rank2Gold1", 7, true, "silver"),
        StepRank("Rank2Gold2", 8, true, "silver"),
        StepRank("Rank2Gold3", 9, true, "silver"),
        StepRank("Rank2Gold4", 10, true, "gold"),
        Rank("Rank3Diamond", 18, false, "skin.achieverank", RankArgs("diamond", std::nullopt)),
        Rank("Rank4Expert", 24, false, "skin.achieverank", RankArgs("expert", std::nullopt)),
        Rank("Rank5Master", 30, false, "skin.achieverank", RankArgs("master", std::nullopt)),
        MythicRank("Rank6Legend", 45, "10"),
        MythicRank("Rank6Legend2", 55, "20"),
        MythicRank("Rank6Legend3", 85, "50"),
        Run("run100m", 100, true, true),
        Run("run1000m", 1000, false, true),
        Run("run10000m", 10000, false, false),
        BiggerBall("x3Snowball", "x2Snowball", 3, true),
        BiggerBall("x4Snowball", "x4Snowball", 6, false),
        {"tournament1_santa", "tournament1_santa", false, Trigger::SpecialReward, "skin.tournamentvictory", NoArgs(),
         [] { return true; }, [] { return 0.0f; }, [] { return std::string("0/1"); }},
        {"tournament2_bear", "tournament2_bear", false, Trigger::SpecialReward, "skin.tournamentvictory", NoArgs(),
         [] { return true; }, [] { return 0.0f; }, [] { return std::string("0/1"); }},
    };
}

// Which claimed prize skin (1-based, in the tournament's order) achieves each prize row: a claim tries every row and
// achieves those of its prize and the ones before it.
int PrizeIndexOf(const std::string& key) {
    // Other keys fall through to 1, so a further prize row needs its own case here or the first
    // claim would achieve it.
    if (key == "tournament2_bear") {
        return 2;
    }
    return 1;
}

// The achievement popup of the result and title screens shows the skin the row unlocks.
void OpenAchievePopup(const SnowballAchievement::Row& row) {
    ActivePopup::Instance().OpenAchievePopup(row);
}

// The delivered value is ignored, because the row's condition reads the statistic itself; the
// stream only says when to test. The layout is asked again at each event, which keeps a gated row
// quiet if the setting was turned on after the build. The closure shares ownership of the row.
template <typename T>
void TryOn(engine::rx::Observable<T> values, std::shared_ptr<SnowballAchievement::Row> row, bool levelLayoutOff,
           engine::rx::CompositeDisposable& subscriptions) {
    values
        .Subscribe([row, levelLayoutOff](const T&) {
            if (!(levelLayoutOff && LevelLayout())) {
                row->TryAchieving();
            }
        })
        .AddTo(subscriptions);
}

}  // namespace

void SnowballAchievement::Init() {
    Instance().SetAchievement();
}

void SnowballAchievement::SetAchievement() {
    // A second build would add another set of subscriptions, so each event would try its rows
    // twice.
    if (built) {
        return;
    }
    built = true;
    achievements.clear();
    // Both sources have to exist by now. As the build runs once, one that appears later is not
    // picked up, and its rows then depend on a direct call of the handler.
    if (TitleUI::IsInstantiated()) {
        TitleUI::Instance().OnClickTitleLogo.Subscribe([this](engine::rx::Unit) { OnClickTitleLogo(); }).AddTo(subscriptions);
    }
    if (TournamentManager::IsInstantiated()) {
        TournamentManager::Instance().OnGetSpecialReward.Subscribe([this](int index) { OnGetSpecialReward(index); })
            .AddTo(subscriptions);
    }
    auto manager = AchievementManager::Get(AchievementManager::defaultKvsKey);
    ScoreManager& score = Score();
    auto& catalogue = Corvane::User::SkinManager::Instance();
    Corvane::User::SkinGroup* group = catalogue.GetSkinGroup(LinkedPart);
    // Read once, so the whole table is built for one and the same layout.
    const bool levelLayout = LevelLayout();
    for (RowDef& def : Table()) {
        // A skipped row is never created, so Find returns null for it under the level layout.
        if (def.levelLayoutOff && levelLayout) {
            continue;
        }
        // The row receives a finished text, so the language in force during the build decides it.
        std::string description = LangLocalizer::Loc(def.textKey, def.arguments());
        auto row = manager.MakeNewAchievement(def.key, std::move(description), def.condition, GroupName);
        achievements.push_back(row);

        // Stays null when the group is missing or holds no skin of that name. Otherwise it points
        // at the first match inside the group's own list, not at a copy.
        Corvane::User::Skin* skin = nullptr;
        if (group) {
            for (auto& candidate : group->Skins) {
                if (candidate.Name == def.link) {
                    skin = &candidate;
                    break;
                }
            }
        }
        // A failed connection costs only the unlock: the row is wired all the same and can still
        // be achieved.
        if (!catalogue.TryConnectAchievementAndSkin(skin, row)) {
            engine::Log::Warning(engine::Format(
                "The achievement {0} finds no skin {1} with a linked unlock condition in {2}; it unlocks nothing",
                def.key, def.link, LinkedPart));
        }

        const bool gated = def.levelLayoutOff;
        switch (def.trigger) {
            case Trigger::TwoFramesAfterSuccess:
                // This row exists under both layouts, so the gate of the other rows would not hold
                // it back. The callback checks the layout itself, after the delay.
                StateManager::Success.OnStart()
                    .DelayFrame(2)
                    .Subscribe([row] {
                        if (!LevelLayout()) {
                            row->TryAchieving();
                        }
                    })
                    .AddTo(subscriptions);
                break;
            case Trigger::TitleLogo:
                // Filed instead of subscribed. The handler connected above reads the list only
                // when its event comes, so filling it afterwards is in time.
                titleLogoRows.push_back(row);
                break;
            case Trigger::SpecialReward:
                specialRewardRows.push_back(row);
                break;
            case Trigger::InitEnd:
                // The login rows carry no layout gate, so this callback needs no check.
                StateManager::Init.OnEnd().Subscribe([row] { row->TryAchieving(); }).AddTo(subscriptions);
                break;
            case Trigger::TopCount:
                TryOn(score.OnUpdateTopCount(), row, gated, subscriptions);
                break;
            case Trigger::KillPerOneGame:
                TryOn(score.OnUpdateKillPerOneGame(), row, gated, subscriptions);
                break;
            case Trigger::TotalKill:
                TryOn(score.OnUpdateTotalKill(), row, gated, subscriptions);
                break;
            case Trigger::TotalBlowDistance:
                TryOn(score.OnUpdateTotalBlowDistance(), row, gated, subscriptions);
                break;
            case Trigger::TotalRunLength:
                TryOn(score.OnUpdateRunLength(), row, gated, subscriptions);
                break;
            case Trigger::MaxSnowballSizeRate:
                TryOn(score.OnUpdateMaxSnowballSizeRate(), row, gated, subscriptions);
                break;
            case Trigger::RankGauge:
                TryOn(score.OnUpdateRankGauge(), row, gated, subscriptions);
                break;
        }

        row->RegisterRatioFunc(def.ratio);
        row->RegisterRatioTextFunc(def.ratioText);
        // Attached after the subscriptions. A row that stored statistics already fulfil is
        // achieved during the build and opens no popup; with the listener in place earlier, it
        // could.
        row->AddListenerOnAchieved([](Row& achieved) { OpenAchievePopup(achieved); });
    }
    engine::Log::Info(engine::Format("The achievement table holds {0} rows", static_cast<int>(achievements.size())));
}

void SnowballAchievement::Unlock(const std::string& key) {
    // Saved under the bare key, apart from the achievement's own state: setting the flag does not
    // achieve the row.
    Corvane::IOUtility::PlayerPrefs::SaveEncryptedBool(key, true);
}

bool SnowballAchievement::IsUnlocked(const std::string& key) {
    // A key that was never saved reads as false.
    return Corvane::IOUtility::PlayerPrefs::LoadEncryptedBool(key, false);
}

void SnowballAchievement::OnClickTitleLogo() {
    if (LevelLayout()) {
        return;
    }
    // Repeated taps try the same rows again, and a row that is already achieved opens no second
    // popup.
    for (auto& row : titleLogoRows) {
        row->TryAchieving();
    }
}

void SnowballAchievement::OnGetSpecialReward(int index) {
    // Indices start at 1, so 0 or less names no prize. Index 1 achieves tournament1_santa alone,
    // index 2 both prize rows.
    if (index <= 0) {
        return;
    }
    for (auto& row : specialRewardRows) {
        if (index >= PrizeIndexOf(row->Key())) {
            row->TryAchieving();
        }
    }
}

// Returns null for an unknown key, so callers have to check before using the row.
std::shared_ptr<SnowballAchievement::Row> SnowballAchievement::Find(const std::string& key) const {
    for (const auto& row : achievements) {
        if (row->Key() == key) {
            return row;
        }
    }
    return nullptr;
}

void SnowballAchievement::OnDestroy() {
    // The closures hold this object or its rows, and the state streams are static. Without this, a
    // later event would still reach a destroyed table.
    subscriptions.Dispose();
}
