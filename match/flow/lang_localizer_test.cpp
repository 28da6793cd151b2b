#include "match/flow/lang_localizer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/test_data_directory.h"
#include "match/flow/lang_preference.h"
#include "match/flow/lang_table.h"

namespace {

class LangLocalizerTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh("en"); }
    void TearDown() override {
        LangPreference::DeleteChoice();
        engine::Platform::Reset();
        LangLocalizer::ResetForTests();
    }

    // A first launch on a device set to that language: nothing stored, the table as at first use.
    static void Fresh(const std::string& deviceLanguage) {
        engine::PreferenceStore::DeleteAll();
        LangPreference::DeleteChoice();
        engine::Platform::Reset();
        engine::Platform::Values().systemLanguage = deviceLanguage;
        LangLocalizer::ResetForTests();
    }

    engine::TestDataDirectory dataDirectory;
};

TEST_F(LangLocalizerTest, TheBuiltInTableHas113UniqueKeysEachWithThreeTexts) {
    std::set<std::string> keys;
    for (const LangTableEntry& row : BuiltInLangTable()) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        EXPECT_STRNE(row.english, "") << row.key;
        EXPECT_STRNE(row.japanese, "") << row.key;
        EXPECT_STRNE(row.chinese, "") << row.key;
    }
    EXPECT_EQ(keys.size(), 113u);
    EXPECT_EQ(LangLocalizer::Count(), 113u);
}

TEST_F(LangLocalizerTest, EnglishTextsStandExactlyIncludingTheirSpaces) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"common.title", "Tundrix.io"},
        {"common.exp", "Exp"},
        {"common.rankdef", "Rank"},
        {"common.rank.bronze", "Bronze"},
        {"common.rank.silver", "Silver"},
        {"common.rank.gold", "Gold"},
        {"common.rank.diamond", "Diamond"},
        {"common.rank.expert", "Expert"},
        {"common.rank.master", "Master"},
        {"common.rank.legend", "Legend"},
        {"common.rank.mythic", "Mythic"},
        {"skin.logincontinue", "Play {0} consecutive days"},
        {"skin.firstplaceNtimes", "Get the first place {0} times"},
        {"skin.killperonegame", "Beat more than {0} players in one round"},
        {"skin.killtotalN", "Kill {0} players in total"},
        {"skin.runNm", "Run {0} m"},
        {"skin.snowballNtimesbigger", "Make a snowball {0} times bigger than yourself"},
        {"skin.achieverank", "Achieve {0} rank"},
        {"skin.achieveranksub", "Achieve {0} rank {1}"},
        {"skin.blowtotal", "Launch enemies {0}m in total"},
        {"skin.tournamentvictory", "Win the tournament "},
        {"skin.reward", "Watch an ad after filling the gauge"},
        {"mission.limit", "New challenge in "},
        {"mission.play", "Play {0} times"},
        {"mission.winN", "Get 3rd place or better {0} times"},
        {"mission.get.skin", "Unlock {0} skins"},
        {"mission.roulette", "Spin the roulette {0} times"},
        {"mission.revive", "Come back from defeat {0} times"},
        {"tournament.roundx", "ROUND{0}"},
        {"tournament.quaterfinal", "QUATERFINAL"},
        {"matching.joined", "{0} joined."},
        {"ingame.nothanks", "No Thanks"},
        {"ingame.continue", "No Thanks"},
        {"result.killedby", "killed by {0}"},
        {"result.win.1", "YOU RANK is <color=#F5BE41>GOLD</color>"},
        {"result.win.2", "YOU RANK is <color=#A1A1A1>SILVER</color>"},
        {"result.win.3", "YOU RANK is <color=#CB702F>BRONZE</color>"},
        {"order.first", "1st"},
        {"order.second", "2nd"},
        {"order.third", "3rd"},
        {"order.other", "{0}th"},
        {"statistics.playcount", "Number of plays"},
        {"statistics.victory", "Number of wins"},
        {"statistics.exp", "Total EXP"},
        {"statistics.totalkill", "Total kills"},
        {"statistics.killperone", "Max kills in one game"},
        {"statistics.maxballsize", "Max size of a snowball"},
        {"statistics.totalrunlength", "Total distance you moved"},
        {"statistics.maxblowdistance", "Max distance you launched an enemy"},
        {"statistics.totalblowdistance", "Total distance you launched an enemy"},
        {"setting.quality", "Quality"},
        {"setting.quality.high", "High"},
        {"setting.quality.low", "Low"},
        {"setting.requirereboot", "Restart the app to apply the configuration."},
        {"premium.title", "NEW CHARACTOR!"},
    };
    for (const auto& [key, english] : cases) {
        EXPECT_EQ(LangLocalizer::Loc(key), english) << key;
    }
}

TEST_F(LangLocalizerTest, TextsTheSameInEveryLanguageStayTheSame) {
    for (int language : {LangLocalizer::English, LangLocalizer::Japanese, LangLocalizer::ChineseSimplified}) {
        LangLocalizer::SetLangByUser(language);
        EXPECT_EQ(LangLocalizer::Loc("common.title"), "Tundrix.io");
        EXPECT_EQ(LangLocalizer::Loc("common.exp"), "Exp");
    }
}

TEST_F(LangLocalizerTest, AKeyWithoutAnEntryComesBackAsItselfWithOrWithoutArguments) {
    EXPECT_EQ(LangLocalizer::Loc("result.expbonus"), "result.expbonus");
    EXPECT_EQ(LangLocalizer::Loc("no.such.{0}", "x"), "no.such.{0}");
    LangLocalizer::SetLangByUser(LangLocalizer::Japanese);
    EXPECT_EQ(LangLocalizer::Loc("no.such.key"), "no.such.key");
}

TEST_F(LangLocalizerTest, ArgumentsFillThePlaceholdersAndWithoutThemThePlaceholdersShow) {
    EXPECT_EQ(LangLocalizer::Loc("skin.achieveranksub", "Mythic", "10"), "Achieve Mythic rank 10");
    EXPECT_EQ(LangLocalizer::Loc("skin.achieverank", LangLocalizer::Loc("common.rank.silver")), "Achieve Silver rank");
    EXPECT_EQ(LangLocalizer::Loc("tournament.roundx", std::vector<std::string>{"2"}), "ROUND2");
    EXPECT_EQ(LangLocalizer::Loc("matching.joined"), "{0} joined.");
    EXPECT_EQ(LangLocalizer::Loc("skin.achieveranksub", "Mythic"), "Achieve Mythic rank {1}");
    EXPECT_EQ(LangLocalizer::Loc("common.rankdef", "unused"), "Rank");
}

TEST_F(LangLocalizerTest, TheOtherOrderReadsInEachLanguage) {
    const std::vector<std::pair<int, std::string>> cases = {
        {LangLocalizer::English, "7th"}, {LangLocalizer::Japanese, "7位"}, {LangLocalizer::ChineseSimplified, "第7"}};
    for (const auto& [language, text] : cases) {
        LangLocalizer::SetLangByUser(language);
        EXPECT_EQ(LangLocalizer::Loc("order.other", "7"), text);
    }
    LangLocalizer::SetLangByUser(LangLocalizer::Japanese);
    EXPECT_EQ(LangLocalizer::Loc("order.first"), "1位");
    LangLocalizer::SetLangByUser(LangLocalizer::ChineseSimplified);
    EXPECT_EQ(LangLocalizer::Loc("order.third"), "第3");
}

TEST_F(LangLocalizerTest, TheDeviceLanguageDecidesUntilThePlayerHasChosen) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"en", LangLocalizer::English},       {"ja", LangLocalizer::Japanese},
        {"zh", LangLocalizer::ChineseSimplified}, {"zh-Hans", LangLocalizer::ChineseSimplified},
        {"zh-Hant", LangLocalizer::English},  {"zh-TW", LangLocalizer::English},
        {"fr", LangLocalizer::English},
    };
    for (const auto& [device, language] : cases) {
        Fresh(device);
        EXPECT_EQ(LangLocalizer::GetLang(), language) << device;
        EXPECT_EQ(LangLocalizer::CurrentLanguage(), language) << device;
    }
}

TEST_F(LangLocalizerTest, AStoredChoiceOutlivesAChangeOfTheDeviceLanguage) {
    Fresh("ja");
    EXPECT_EQ(LangLocalizer::Loc("title.start"), "スタート");
    LangLocalizer::SetLangByUser(LangLocalizer::GetLang());
    LangPreference::Save();
    engine::PreferenceStore::ResetForTests();  // the next run of the program reads the file again
    engine::Platform::Values().systemLanguage = "en";
    LangLocalizer::ResetForTests();
    EXPECT_EQ(LangLocalizer::CurrentLanguage(), LangLocalizer::Japanese);
    EXPECT_EQ(LangLocalizer::Loc("title.start"), "スタート");
}

TEST_F(LangLocalizerTest, AStoredCodeOtherThanTheThreeShowsEnglish) {
    Fresh("ja");
    LangLocalizer::SetLangByUser(5);
    EXPECT_EQ(LangLocalizer::GetLang(), 5);
    EXPECT_EQ(LangLocalizer::Loc("title.start"), "Start");
}

TEST_F(LangLocalizerTest, AListenerRunsAtOnceAndOnceMorePerLanguageChange) {
    std::vector<std::string> seen;
    LangLocalizer::AddActiveChangeListener([&] { seen.push_back("a:" + LangLocalizer::Loc("title.start")); });
    LangLocalizer::AddActiveChangeListener([&] { seen.push_back("b:" + LangLocalizer::Loc("title.start")); });
    EXPECT_EQ(seen, (std::vector<std::string>{"a:Start", "b:Start"}));
    LangLocalizer::SetLangByUser(LangLocalizer::ChineseSimplified);
    LangLocalizer::SetLangByUser(LangLocalizer::Japanese);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:Start", "b:Start", "a:开始", "b:开始", "a:スタート", "b:スタート"}));
}

TEST_F(LangLocalizerTest, AListenerAddedDuringAChangeHearsOnlyLaterChanges) {
    int inner = 0;
    bool added = false;
    LangLocalizer::AddActiveChangeListener([&] {
        if (LangLocalizer::CurrentLanguage() == LangLocalizer::Japanese && !added) {
            added = true;
            LangLocalizer::AddActiveChangeListener([&] { ++inner; });
        }
    });
    LangLocalizer::SetLangByUser(LangLocalizer::Japanese);
    EXPECT_EQ(inner, 1);  // its own first run
    LangLocalizer::SetLangByUser(LangLocalizer::English);
    EXPECT_EQ(inner, 2);
}

TEST_F(LangLocalizerTest, AListenerOfADestroyedObjectIsNotCalledAgain) {
    engine::Scene scene;
    engine::Loop loop(scene);
    auto& label = engine::GameObject::Create("Label");
    int calls = 0;
    LangLocalizer::AddActiveChangeListener(label, [&] { ++calls; });
    LangLocalizer::SetLangByUser(LangLocalizer::Japanese);
    EXPECT_EQ(calls, 2);
    engine::Destroy(&label);
    loop.Frame(1.0f / 60);
    LangLocalizer::SetLangByUser(LangLocalizer::English);
    EXPECT_EQ(calls, 2);
}

struct RemoteTextCase {
    bool correctHighestPositionName;
    bool changeBlowingText;
    int variation;
    const char* bestOrder;
    const char* blowing;
    const char* expBonus;  // the key itself when no entry is added
    size_t count;
};

TEST_F(LangLocalizerTest, TheRemoteSwitchesChooseTheThreeAddedTexts) {
    const RemoteTextCase cases[] = {
        {true, true, 0, "Highest position", "Blew away!", "result.expbonus", 115},
        {false, false, 1, "Highest rank", "Blowing!", "Double EXP!", 116},
        {true, false, 2, "Highest position", "Blowing!", "EXP Bonus!", 116},
        {false, true, 3, "Highest rank", "Blew away!", "Double EXP Bonus!", 116},
        {false, false, 4, "Highest rank", "Blowing!", "Get Extra EXP!", 116},
        {false, false, 5, "Highest rank", "Blowing!", "result.expbonus", 115},
        {false, false, -1, "Highest rank", "Blowing!", "result.expbonus", 115},
    };
    for (const RemoteTextCase& c : cases) {
        Fresh("en");
        LangLocalizer::SetupRemoteConfigLocalizations(c.correctHighestPositionName, c.changeBlowingText, c.variation);
        EXPECT_EQ(LangLocalizer::Loc("statistics.bestorder"), c.bestOrder) << c.variation;
        EXPECT_EQ(LangLocalizer::Loc("ingame.blowing"), c.blowing) << c.variation;
        EXPECT_EQ(LangLocalizer::Loc("result.expbonus"), c.expBonus) << c.variation;
        EXPECT_EQ(LangLocalizer::Count(), c.count) << c.variation;
    }
    LangLocalizer::SetLangByUser(LangLocalizer::Japanese);
    EXPECT_EQ(LangLocalizer::Loc("statistics.bestorder"), "いままでで最高の順位");
    EXPECT_EQ(LangLocalizer::Loc("ingame.blowing"), "ぶっとばし！");
    LangLocalizer::SetLangByUser(LangLocalizer::ChineseSimplified);
    EXPECT_EQ(LangLocalizer::Loc("statistics.bestorder"), "最高排名");
}

TEST_F(LangLocalizerTest, ASecondSetupOfTheRemoteTextsChangesNothing) {
    LangLocalizer::SetupRemoteConfigLocalizations(true, true, 1);
    LangLocalizer::SetupRemoteConfigLocalizations(false, false, 2);
    EXPECT_EQ(LangLocalizer::Loc("statistics.bestorder"), "Highest position");
    EXPECT_EQ(LangLocalizer::Loc("result.expbonus"), "Double EXP!");
    EXPECT_EQ(LangLocalizer::Count(), 116u);
}

}  // namespace
