/*
 * Lays size-up items under a character and checks its scale and the life of the effect, once at
 * normal speed and once with game time almost stopped.
 */
#include "match/items/size_up_item.h"

#include <gtest/gtest.h>

#include "match/items/items_test_support.h"

namespace {

using engine::Vector3;
using items_testing::ItemScene;

TEST(SizeUpItemTest, EachItemGrowsThePickerAtOnceWithABriefSparkleOnItsBody) {
    ItemScene scene;
    BallHolderController& picker = scene.Character("Picker", {0, 0, 0});
    scene.StartGame();
    scene.Steps(2);
    // Two counts of half a unit add 1.0 per item, so the scale goes from 1 to 2 and, with the
    // second item, to 3.
    for (float expected : {2.0f, 3.0f}) {
        engine::GameObject& item = scene.Place(BattleItemPrefabs::SizeUpItem, picker.transform().position());
        engine::Ref<engine::GameObject> effect = &item.GetComponent<SizeUpItem>()->ItemEffect->gameObject();
        scene.Steps(2);
        ASSERT_TRUE(effect.Get()) << expected;
        EXPECT_EQ(effect->transform().parent(), &picker.transform()) << "moved onto the picker";
        EXPECT_EQ(effect->transform().localPosition(), Vector3(0, SizeUpItem::kEffectHeight, 0));
        scene.Seconds(0.2f);
        EXPECT_NEAR(effect->transform().localScale().x, SizeUpItem::kEffectScale, 1e-4f);
        // 0.2 + 0.5 = 0.7 s in all, past the 0.6 s that the effect lasts.
        scene.Seconds(0.5f);
        EXPECT_NEAR(picker.transform().localScale().x, expected, 1e-3f) << "grown by 1.0";
        EXPECT_FALSE(effect.Get()) << "the sparkle is gone";
    }
}

TEST(SizeUpItemTest, TheGrowthRunsOnRealTimeWhileTheGameIsSlowed) {
    ItemScene scene;
    BallHolderController& picker = scene.Character("Picker", {0, 0, 0});
    scene.StartGame();
    scene.Steps(2);
    engine::Ref<engine::GameObject> item = &scene.Place(BattleItemPrefabs::SizeUpItem, {0, 0, 0});
    scene.Steps(1);
    ASSERT_FALSE(item.Get()) << "taken";
    engine::Time::SetTimeScale(0.001f);
    // At this time scale 0.35 s is only 0.00035 s of game time, in which growth tied to game time
    // would barely start.
    scene.Seconds(0.35f);
    EXPECT_NEAR(picker.transform().localScale().x, 2.0f, 1e-3f);
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1);
}

}  // namespace
