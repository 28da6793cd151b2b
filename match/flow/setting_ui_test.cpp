#include "match/flow/setting_ui.h"

#include <gtest/gtest.h>

#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_test_support.h"
#include "framework/storage/test_storage.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/state_manager.h"

namespace {

using S = StateManager;
using engine::testing::UiWorld;

constexpr float kAuthoredX = 300;

// The state machine and the settings screen on a canvas, with the tweens running; the screen's panel is authored
// at x = 300.
class SettingUITest : public ::testing::Test {
protected:
    SettingUITest() {
        StateManager::ResetForTests();
        LangLocalizer::ResetForTests();
        world.loop.AddSystem(tweens);
        world.scene.BeginLoad();
        engine::GameObject::Create("StateManager").AddComponent<StateManager>();
        engine::Canvas& canvas = world.MakeCanvas("Canvas", {540, 960});
        engine::RectTransform& root = UiWorld::Element("SettingUI", canvas.transform(), {540, 960});
        ui = &root.gameObject().AddComponent<SettingUI>();
        engine::RectTransform& base = UiWorld::Element("Base", root, {480, 800}, {kAuthoredX, 0});
        ui->Base = &base;
        auto text = [&](const char* name) {
            return &UiWorld::Element(name, base, {400, 40}).gameObject().AddComponent<engine::Text>();
        };
        ui->AttentionText = text("Attention");
        ui->textQuality = text("Quality");
        ui->textQualityHigh = text("High");
        ui->textQualityLow = text("Low");
        ui->BackButton = world.MakeButton("Back", base, {80, 80}).button;
        ui->BackButtonPanel = world.MakeButton("BackPanel", root, {540, 960}).button;
        world.scene.FinishLoad();
        world.Frame();
        S::Instance().ShiftTo(S::Title);
    }
    ~SettingUITest() override {
        StateManager::ResetForTests();
        LangLocalizer::ResetForTests();
    }

    float BaseX() const { return ui->Base->localPosition().x; }
    bool Shown() const { return ui->gameObject().activeSelf(); }
    // Frames for that many seconds of game time.
    void Wait(float seconds) { world.Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    Corvane::Storages::TestStorage storage;
    UiWorld world;
    engine::TweenManager tweens;
    SettingUI* ui = nullptr;
};

TEST_F(SettingUITest, TheScreenWaitsHiddenLeftOfItsPlaceWithItsTextsInTheCurrentLanguage) {
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(BaseX(), kAuthoredX - 800);
    EXPECT_EQ(ui->AttentionText->text(), "Restart the app to apply the configuration.");
    EXPECT_EQ(ui->textQuality->text(), "Quality");
    EXPECT_EQ(ui->textQualityHigh->text(), "High");
    EXPECT_EQ(ui->textQualityLow->text(), "Low");
    LangLocalizer::SetLangByUser(LangLocalizer::Japanese);
    EXPECT_EQ(ui->textQuality->text(), LangLocalizer::Loc("setting.quality"));
    EXPECT_NE(ui->textQuality->text(), "Quality");
}

TEST_F(SettingUITest, ThePanelSlidesInWhileTheStateLastsAndOutAfterIt) {
    S::Instance().ShiftTo(S::SettingUI);
    EXPECT_TRUE(Shown());
    Wait(0.25f);
    EXPECT_GT(BaseX(), kAuthoredX - 800 + 100);  // on its way
    Wait(0.3f);
    EXPECT_FLOAT_EQ(BaseX(), kAuthoredX - 800 + 1100);
    ui->BackButton->onClick.Invoke();
    EXPECT_EQ(S::Current(), &S::Title);
    Wait(0.25f);
    EXPECT_TRUE(Shown());  // still sliding out
    Wait(0.3f);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(BaseX(), kAuthoredX - 800);
}

TEST_F(SettingUITest, ComingBackWhileThePanelSlidesOutLeavesItShownAtItsPlace) {
    for (float back : {0.05f, 0.25f, 0.45f}) {
        S::Instance().ShiftTo(S::SettingUI);
        Wait(0.6f);
        ui->BackButtonPanel->onClick.Invoke();
        Wait(back);
        S::Instance().ShiftTo(S::SettingUI);
        Wait(0.6f);
        EXPECT_TRUE(Shown()) << back;
        EXPECT_FLOAT_EQ(BaseX(), kAuthoredX - 800 + 1100) << back;
        Wait(1.0f);
        EXPECT_TRUE(Shown()) << back;
        ui->BackButton->onClick.Invoke();
        Wait(0.6f);
        EXPECT_FALSE(Shown()) << back;
        EXPECT_FLOAT_EQ(BaseX(), kAuthoredX - 800) << back;
    }
}

}  // namespace
