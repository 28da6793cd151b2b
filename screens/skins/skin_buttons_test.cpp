#include "screens/skins/skin_buttons.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_test_support.h"
#include "screens/widgets/effect_button.h"

namespace {

struct ButtonRow {
    ButtonRow() {
        ui.loop.AddSystem(tweens);
        engine::GameObject& coinObject = engine::GameObject::Create<engine::RectTransform>("RewardCoinButton");
        coin = &coinObject.AddComponent<RewardCoinButton>();
        engine::GameObject& object = engine::GameObject::Create<engine::RectTransform>("RandamSkinButton");
        object.AddComponent<EffectButton>();
        random = &object.AddComponent<RandamSkinButton>();
        random->rectTransform = dynamic_cast<engine::RectTransform*>(&object.transform());
        random->rectTransform->SetSizeDelta({220, 110});
        random->layoutElement = &object.AddComponent<engine::LayoutElement>();
        random->canvasGroup = &object.AddComponent<engine::CanvasGroup>();
        random->coinButton = coin;
    }
    ~ButtonRow() { ui.loop.RemoveSystem(tweens); }
    engine::testing::UiWorld ui;
    engine::TweenManager tweens;
    RewardCoinButton* coin = nullptr;
    RandamSkinButton* random = nullptr;
};

// Every page's price is 0, so whatever the tier the button is never offered and each refresh hides it.
TEST(RandamSkinButtonTest, WithEveryPriceZeroTheButtonIsNeverShowableAndARefreshHidesIt) {
    ButtonRow row;
    row.random->UpdateCoin(0);
    EXPECT_EQ(row.random->text.Get(), nullptr);
    EXPECT_FALSE(row.random->Showable());
    row.random->gameObject().SetActive(true);
    row.random->UpdateState();
    EXPECT_FALSE(row.random->gameObject().activeSelf());
    row.random->UpdateCoin(50);
    EXPECT_TRUE(row.random->Showable()) << "a positive price with no tier to limit it";
}

// Shown with the coin button hidden, the button leaves the layout at half its width a moment later, and only
// once: showing it again after a hide keeps that width.
TEST(RandamSkinButtonTest, ShowTakesTheButtonOutOfTheLayoutAndHalvesItsWidthOnce) {
    ButtonRow row;
    row.coin->gameObject().SetActive(false);
    for (int shows = 1; shows <= 3; ++shows) {
        row.random->Hide();
        EXPECT_FALSE(row.random->gameObject().activeSelf());
        EXPECT_EQ(row.random->canvasGroup->alpha, 0);
        row.random->Show();
        EXPECT_TRUE(row.random->gameObject().activeSelf());
        EXPECT_EQ(row.random->canvasGroup->alpha, 0) << "it stays clear while the layout settles";
        row.ui.Frames(12);  // past RandamSkinButton::SettleSeconds
        EXPECT_EQ(row.random->canvasGroup->alpha, 1);
        EXPECT_TRUE(row.random->layoutElement->ignoreLayout());
        EXPECT_EQ(row.random->rectTransform->sizeDelta().x, 110) << "after show " << shows;
    }
    // Beside a shown coin button it takes part in the layout at once.
    row.coin->gameObject().SetActive(true);
    row.random->Hide();
    row.random->Show();
    EXPECT_EQ(row.random->canvasGroup->alpha, 1);
    EXPECT_FALSE(row.random->layoutElement->ignoreLayout());
}

}  // namespace
