/*
 * Runs the item spawner in a simulated match with a fixed two-second wait and checks the switch,
 * the spot, the growth, the mix of kinds and the clearing. The fixture gives each test its own
 * scene with the match started; a test that needs items turns the switch on and then advances
 * simulated time.
 */
#include "match/items/battle_item_generator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "match/items/items_test_support.h"
#include "match/items/shield_item.h"
#include "match/items/size_up_item.h"

namespace {

using engine::Vector3;
using items_testing::ItemScene;
using S = StateManager;

// Items every two seconds exactly.
class BattleItemGeneratorTest : public ::testing::Test {
  protected:
    BattleItemGeneratorTest() {
        // Equal bounds leave nothing to chance: the random part of a wait is exactly 2.
        scene.generator->GenerateTimeMin = scene.generator->GenerateTimeMax = 2;
        scene.StartGame();
    }
    ItemScene scene;
};

// Whether at is over one of the stage's spawn points (which move in a little as the stage shrinks).
bool IsSafeSpot(const Vector3& at) {
    // Only x and z are compared, because the spawner puts items on the floor whatever the height
    // of the spawn point.
    for (const auto& point : FieldManager::Instance().currentField->SpawnPoints()) {
        const Vector3 spot = point->position();
        if (std::abs(at.x - spot.x) < 0.05f && std::abs(at.z - spot.z) < 0.05f) {
            return true;
        }
    }
    return false;
}

TEST_F(BattleItemGeneratorTest, WithTheSwitchOffNoItemEverShowsUp) {
    scene.Seconds(60);
    EXPECT_TRUE(scene.Items().empty());
}

TEST_F(BattleItemGeneratorTest, WithTheSwitchOnAnItemGrowsAtASafeSpotOnTheFloorAtEveryInterval) {
    ItemScene::Tune("enable_battle_item", true);
    scene.Seconds(1.9f);
    EXPECT_TRUE(scene.Items().empty());
    // 1.9 + 0.2 = 2.1 s, just past the first wait of 2 s.
    scene.Seconds(0.2f);
    ASSERT_EQ(scene.Items().size(), 1u);
    engine::GameObject& item = *scene.Items()[0];
    EXPECT_TRUE(item.GetComponent<ShieldItem>() || item.GetComponent<SizeUpItem>());
    EXPECT_TRUE(IsSafeSpot(item.transform().position())) << "the safe point nearest a random spot";
    EXPECT_EQ(item.transform().position().y, 0);
    EXPECT_LT(item.transform().localScale().x, BattleItemGenerator::kItemScale) << "growing";
    scene.Seconds(0.5f);
    EXPECT_FLOAT_EQ(item.transform().localScale().x, BattleItemGenerator::kItemScale);
    // 2.1 + 0.5 + 1.5 = 4.1 s, just past the second wait, which ends at 4 s.
    scene.Seconds(1.5f);
    EXPECT_EQ(scene.Items().size(), 2u);
}

TEST_F(BattleItemGeneratorTest, BothKindsOfItemComeUp) {
    ItemScene::Tune("enable_battle_item", true);
    scene.Seconds(41);  // with nobody on the arena to take them, they pile up
    int shields = 0;
    int sizeUps = 0;
    for (engine::GameObject* item : scene.Items()) {
        shields += item->GetComponent<ShieldItem>() ? 1 : 0;
        sizeUps += item->GetComponent<SizeUpItem>() ? 1 : 0;
    }
    // One item every 2 s makes 20 in 41 s, the last at about 40 s; the spare second keeps step
    // rounding from changing the count.
    EXPECT_EQ(shields + sizeUps, 20);
    EXPECT_GT(shields, 0);
    EXPECT_GT(sizeUps, 0);
}

TEST_F(BattleItemGeneratorTest, ItemsLeftFromAMatchGoWhenTheNextOneIsMatched) {
    ItemScene::Tune("enable_battle_item", true);
    scene.Seconds(4.1f);
    ASSERT_EQ(scene.Items().size(), 2u);
    for (auto* s : {&S::Success, &S::Result, &S::Back}) {
        S::Instance().ShiftTo(*s);
    }
    EXPECT_EQ(scene.Items().size(), 2u) << "still there back on the title";
    S::Instance().ShiftTo(S::Matching);
    // Items() already skips objects being destroyed, but the child count below does not, so a step
    // has to run first.
    scene.Steps(1);
    EXPECT_TRUE(scene.Items().empty());
    EXPECT_EQ(scene.generator->transform().childCount(), 0);
}

}  // namespace
