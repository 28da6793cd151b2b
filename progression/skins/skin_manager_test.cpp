#include "progression/skins/skin_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "framework/storage/key_value_store.h"
#include "framework/storage/player_prefs.h"
#include "match/actors/model.h"
#include "progression/skins/skin_manager_extensions.h"
#include "progression/skins/skin_test_support.h"
#include "services/analytics/analytics_test_support.h"

namespace {

using Corvane::IOUtility::PlayerPrefs;
using Corvane::Storages::KeyValueStore;
using Corvane::User::Skin;
using skins_testing::Layout;
using skins_testing::SkinWorld;
using Catalogue = Corvane::User::SkinManager;

Skin& Find(const std::string& part, const std::string& name) {
    for (auto& skin : SkinWorld::Catalogue().GetSkinGroup(part)->Skins) {
        if (skin.Name == name)
            return skin;
    }
    throw std::invalid_argument("no skin " + part + "/" + name);
}

// First places and all-time knock-outs as the score keeper finds them stored at start-up.
void StoreStatistics(int firstPlaces, int kills) {
    auto& store = KeyValueStore::Get(ScoreManager::StoreName);
    store.Set(ScoreManager::Keys::topCount, firstPlaces);
    store.Set(ScoreManager::Keys::totalKill, kills);
    store.Save();
}

TEST(SkinCatalogueTest, AFirstLaunchWearsEachGroupsFirstSkinAndEverySkinNamesARegisteredModel) {
    SkinWorld world;
    auto& catalogue = SkinWorld::Catalogue();
    ASSERT_EQ(catalogue.GetSkinGroup("Character")->Skins.size(), 32u);
    ASSERT_EQ(catalogue.GetSkinGroup("Character_dailyMission")->Skins.size(), 40u);
    for (auto* group : catalogue.GetSkinGroups()) {
        for (size_t i = 0; i < group->Skins.size(); ++i) {
            const Skin& skin = group->Skins[i];
            EXPECT_EQ(skin.FullName, group->Part + "/" + skin.Name);
            EXPECT_EQ(skin.IsSelected, i == 0) << skin.FullName;
            EXPECT_EQ(skin.IsUsed, i == 0) << skin.FullName;
            ASSERT_NE(skin.Obj, nullptr) << skin.FullName;
            EXPECT_NE(engine::PrefabRegistry::Find(skin.Obj->GetSkinTemplate()), nullptr) << skin.FullName;
            EXPECT_EQ(skin.IsDefault(), skin.Name == "_Default") << skin.FullName;
            // Only the second mission mode's extra rank skins are left out of the order.
            const std::set<std::string> extraRankSkins{"Rank1Silver1", "Rank1Silver2", "Rank1Silver3", "Rank1Silver4",
                                                       "Rank2Gold1",   "Rank2Gold2",   "Rank2Gold3",   "Rank2Gold4"};
            const bool extraRankSkin = extraRankSkins.count(skin.Name) > 0;
            EXPECT_EQ(SkinExtensions::SortOrder(skin) == SkinExtensions::UnsortedOrder, extraRankSkin) << skin.FullName;
        }
    }
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey(Catalogue::SkinDataKey));
    EXPECT_EQ(SkinExtensions::SortOrder("loginTommorow"), 202);
    EXPECT_EQ(SkinExtensions::SortOrder("loginTomorrow"), 999);
}

// The unlock and selection rules in one table: character group x layout x achievement state x gauge claim. The
// after-win gauge offers champTotal30 and KillTotal50; ten first places and 50 knock-outs are stored, so
// champTotal10 and KillTotal50 have their achievements and champTotal30 and KillTotal100 do not. The catalogue
// lets the player select what the rule unlocks, and also a gauge skin whose achievement is reached (the skin
// screen itself still shows that one locked).
TEST(SkinCatalogueTest, EachSkinUnlocksAndIsSelectableByItsOwnRuleInEachGroupAndLayout) {
    struct Case {
        const char* skin;
        bool achieved;  // its achievement is reached (the stored statistics decide; this column names them)
        bool claimed;   // its after-win gauge flag
        bool levelSetting;
        bool unlocked;
    };
    const Case cases[] = {
        {"_Default", false, false, false, true},     {"_Default", false, false, true, true},
        {"champTotal30", false, true, true, true},    // a claimed gauge skin, its achievement not reached
        {"champTotal30", false, true, false, false},  // without the level layout it follows its achievement
        {"champTotal30", false, false, true, false},  // an unclaimed, unachieved gauge skin
        {"KillTotal50", true, false, true, false},    // an unclaimed gauge skin stays locked though its row is achieved
        {"KillTotal50", true, false, false, true},    {"KillTotal50", true, true, true, true},
        {"KillTotal100", false, false, false, false}, {"KillTotal100", false, false, true, false},
        {"champTotal10", true, false, true, true},    {"champTotal10", true, false, false, true},
    };
    SkinWorld world;
    StoreStatistics(/*firstPlaces=*/10, /*kills=*/50);
    for (const bool secondMissionMode : {false, true}) {
        for (const Case& c : cases) {
            PlayerPrefs::SaveEncryptedBool(SkinGetUI::GetSkinKey("champTotal30"), c.claimed && c.skin == std::string("champTotal30"));
            PlayerPrefs::SaveEncryptedBool(SkinGetUI::GetSkinKey("KillTotal50"), c.claimed && c.skin == std::string("KillTotal50"));
            world.Restart(Layout{c.levelSetting, secondMissionMode});
            SkinWorld::AddAfterWinGauge({"champTotal30", "KillTotal50"});
            const std::string group = SkinManagerExtensions::CharacterSkinPart();
            const std::string label = group + "/" + c.skin + (c.achieved ? " achieved" : "") +
                                      (c.claimed ? " claimed" : "") + (c.levelSetting ? " with" : " without") +
                                      " the level layout";
            Skin& skin = Find(group, c.skin);
            EXPECT_EQ(SkinExtensions::IsUnlock(skin), c.unlocked) << label;
            const bool selectable = c.unlocked || c.achieved;
            EXPECT_EQ(SkinWorld::Catalogue().SelectSkin(&skin), selectable) << label;
            EXPECT_EQ(SkinWorld::Catalogue().GetSelectedSkin(group)->Name, selectable ? c.skin : "_Default") << label;
            SkinWorld::Catalogue().ResetData();
        }
    }
}

TEST(SkinManagerTest, BotsWearOnlyTheFirstModelsAtLowRanksAndTheSameSeedDressesThemAlike) {
    SkinWorld world;
    auto& skins = SkinWorld::Skins();
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        const std::string name = "TestModel" + std::to_string(i);
        engine::PrefabRegistry::Register(name, [name](engine::Transform* parent) -> engine::GameObject& {
            auto& object = engine::GameObject::Create(name, parent);
            object.AddComponent<Model>();
            return object;
        });
        names.push_back(name);
    }
    skins.SkinTemplates = skins.SkinTemplatesAlt = names;
    auto draw = [&](int rank, uint64_t seed) {
        engine::Random::InitState(seed);
        std::vector<int> indices;
        for (int i = 0; i < 400; ++i) {
            Model* model = skins.GetRandomSkin(rank);
            EXPECT_NE(model, nullptr);
            indices.push_back(std::stoi(model->gameObject().name().substr(9)));
            engine::Destroy(&model->gameObject());
        }
        return indices;
    };
    struct Case {
        int rank;
        int highest;  // the highest model index a bot of that rank wears
    };
    for (const Case c : {Case{0, 7}, Case{2, 7}, Case{3, 18}, Case{6, 18}, Case{7, 19}, Case{30, 19}}) {
        const auto indices = draw(c.rank, 42);
        EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), c.highest) << "rank " << c.rank;
        EXPECT_EQ(indices, draw(c.rank, 42)) << "rank " << c.rank;
    }
    EXPECT_NE(draw(7, 42), draw(7, 43));
    const int count = static_cast<int>(skins.Colors.size());
    EXPECT_EQ(skins.GetColorByIndex(count + 1), skins.Colors[1]);
}

TEST(SkinManagerTest, TheChosenSkinAndColourAreWornAgainAfterARestart) {
    SkinWorld world;
    StoreStatistics(/*firstPlaces=*/30, /*kills=*/0);
    world.Restart();
    auto& skins = SkinWorld::Skins();
    const engine::Color chosen = skins.Colors[3];
    Skin& champ = Find(SkinManagerExtensions::CharacterPart, "champTotal30");
    ASSERT_TRUE(champ.IsAvailable());
    const std::string champModel = champ.Obj->GetSkinTemplate();
    auto recorder = std::make_shared<Corvane::Analytics::testing::RecordingAdapter>();
    Corvane::Analytics::AnalyticsManager::Instance().AddAdapter(recorder);
    int changes = 0;
    SkinWorld::Catalogue().onChangeSkin.AddListener([&changes](Skin&) { ++changes; });
    skins.SelectSkin(&champ, chosen);
    skins.SelectSkin(&champ, chosen);  // already selected: no second event
    EXPECT_EQ(recorder->Names(), std::vector<std::string>{Catalogue::ChangeSkinEventName});
    EXPECT_EQ(changes, 1);
    // A locked skin is refused by the catalogue, while its colour is still kept.
    const engine::Color later = skins.Colors[4];
    skins.SelectSkin(&Find(SkinManagerExtensions::CharacterPart, "KillTotal1000"), later);

    world.Restart();
    auto* selected = SkinWorld::Catalogue().GetSelectedSkin(SkinManagerExtensions::CharacterPart);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Name, "champTotal30");
    EXPECT_EQ(SkinWorld::Skins().GetSelectedSkinName(), champModel);
    EXPECT_EQ(SkinWorld::Skins().GetSelectedColor(engine::Color()), later);
    Model* model = SkinWorld::Skins().GetSelectedSkin();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->gameObject().name(), champModel);
    // The other group keeps its own selection.
    EXPECT_EQ(SkinWorld::Catalogue().GetSelectedSkin("Character_dailyMission")->Name, "_Default");
}

// A skin the after-win gauge won under the level layout is the player's: selected, stored, worn after a restart,
// though its achievement is not reached; without the claim the same skin is refused.
TEST(SkinManagerTest, ASkinClaimedThroughTheAfterWinGaugeIsSelectedAndWornAgainAfterARestart) {
    SkinWorld world;
    struct Case {
        bool claimed;
        const char* worn;
    };
    for (const Case c : {Case{false, "_Default"}, Case{true, "KillTotal1000"}}) {
        // The gauge, as the scene builds it in every run; its claim flag is stored.
        auto gauge = [] { SkinWorld::AddAfterWinGauge({"KillTotal1000"}); };
        SkinGetUI::SaveSkinUnlock("KillTotal1000", c.claimed);
        world.Restart(Layout{true, false});
        gauge();
        Skin& prize = Find(SkinManagerExtensions::CharacterPart, "KillTotal1000");
        ASSERT_FALSE(prize.Achievement->IsUnlocked());
        EXPECT_EQ(SkinWorld::Catalogue().SelectSkin(&prize), c.claimed);
        world.Restart(Layout{true, false});
        gauge();
        EXPECT_EQ(SkinWorld::Catalogue().GetSelectedSkin(SkinManagerExtensions::CharacterPart)->Name, c.worn)
            << (c.claimed ? "claimed" : "not claimed");
        Model* model = SkinWorld::Skins().GetSelectedSkin();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->gameObject().name(), Find(SkinManagerExtensions::CharacterPart, c.worn).Obj->GetSkinTemplate());
        SkinWorld::Catalogue().ResetData();
    }
}

TEST(SkinManagerTest, UnreadableStoredChoicesAreReportedAndKeptWhileTheDefaultsAreWorn) {
    SkinWorld world;
    PlayerPrefs::SaveEncryptedString(Catalogue::SkinDataKey, "{\"Selected\": 7");
    auto& settings = KeyValueStore::Get(SkinManager::StoreName);
    settings.Set(SkinManager::SelectedColorKey, std::string("purple"));
    settings.Save();
    engine::LogCapture log;
    world.Restart();

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, Catalogue::SkinDataKey));
    EXPECT_EQ(SkinWorld::Catalogue().GetSelectedSkin(SkinManagerExtensions::CharacterPart)->Name, "_Default");
    const engine::Color fallback(0.1f, 0.2f, 0.3f, 1);
    EXPECT_EQ(SkinWorld::Skins().GetSelectedColor(fallback), fallback);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, SkinManager::SelectedColorKey));

    // Choosing again stores a new record; the unreadable one stays where it was put.
    SkinWorld::Catalogue().SelectSkin(&Find(SkinManagerExtensions::CharacterPart, "_Default"));
    EXPECT_EQ(PlayerPrefs::LoadEncryptedString(Catalogue::UnreadableDataKey, ""), "{\"Selected\": 7");
    EXPECT_EQ(KeyValueStore::Get(SkinManager::StoreName).GetString(SkinManager::SelectedColorKey, ""), "purple");
}

TEST(SkinManagerTest, AStoredChoiceOfARemovedSkinFallsBackToTheDefaultSkin) {
    SkinWorld world;
    PlayerPrefs::SaveEncryptedObject(Catalogue::SkinDataKey,
                                     Catalogue::SkinData{{"Character/retiredSkin", "Nowhere/x"}, {}});
    world.Restart();
    auto& group = *SkinWorld::Catalogue().GetSkinGroup("Character");
    EXPECT_FALSE(group.Skins.front().IsSelected);
    EXPECT_EQ(SkinWorld::Catalogue().GetSelectedSkin("Character")->Name, "_Default");
    EXPECT_TRUE(SkinWorld::Catalogue().GetSkinGroup("Character_dailyMission")->Skins.front().IsSelected);
}

}  // namespace

namespace {

// A second change of skin while the title viewer is still changing takes over: the viewer ends with one model, the
// last one, in its colour, whether the second change comes at once, mid-shrink or while the first one grows.
TEST(SkinManagerTest, ASecondChangeAnimationCancelsTheFirstAndTheViewerEndsWithTheLastModelOnly) {
    SkinWorld world;
    auto& skins = SkinWorld::Skins();
    engine::Transform& viewer = engine::GameObject::Create("TitleSkinViewer").transform();
    skins.TitleSkinViewer = &viewer;
    const std::string first = skins.SkinTemplateList()[1];
    const std::string second = skins.SkinTemplateList()[2];
    ASSERT_NE(first, second);
    for (const int framesBetween : {0, 10, 30}) {
        skins.ChangeSkin(*SkinData::Instantiate(first), skins.Colors[1]);
        world.Frames(framesBetween);
        skins.ChangeSkin(*SkinData::Instantiate(second), skins.Colors[2]);
        world.Frames(150);
        std::vector<Model*> shown;
        for (int i = 0; i < viewer.childCount(); ++i) {
            engine::GameObject& child = viewer.GetChild(i)->gameObject();
            if (!child.IsDestroying()) shown.push_back(child.GetComponent<Model>());
        }
        ASSERT_EQ(shown.size(), 1u) << framesBetween << " frames apart";
        ASSERT_NE(shown[0], nullptr);
        EXPECT_EQ(shown[0]->gameObject().name(), second) << framesBetween << " frames apart";
        EXPECT_TRUE(shown[0]->GetColor() == skins.Colors[2]) << framesBetween << " frames apart";
        EXPECT_EQ(viewer.localScale().y, 1.0f);
    }
}

}  // namespace
