#include "match/flow/setting_ui.h"

#include <gtest/gtest.h>

#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "screens/widgets/widget_test_support.h"
#include "sdk/stand_ins.h"

namespace {

using S = StateManager;
using engine::testing::UiWorld;
using widgets_testing::LayoutWorld;
using widgets_testing::WidgetWorld;

constexpr float kAuthoredX = 300;

// The state machine, the settings and the settings screen on a canvas, with the tweens running; the screen's panel
// is authored at x = 300.
class SettingUITest : public ::testing::Test {
protected:
    SettingUITest() {
        engine::Canvas& canvas = world.widgets.canvas;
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
        ui->BackButton = &world.widgets.MakeButton("Back", {-200, 400});
        ui->BackButtonPanel = &world.widgets.MakeButton("BackPanel", {0, -400});
        ui->VibrationButton = &world.widgets.MakeToggle("Vibration", {0, 200});
        ui->SoundButton = &world.widgets.MakeToggle("Sound", {0, 100});
        ui->BatterySaverButton = &world.widgets.MakeToggle("BatterySaver", {0, 0});
        ui->LanguageTab = Tabs("Language", -100);
        ui->TimeTab = Tabs("Time", -200);
        world.Begin();
    }

    ButtonTabController* Tabs(const std::string& name, float y) {
        auto& row = engine::GameObject::Create(name).AddComponent<ButtonTabController>();
        for (int k = 0; k < 3; ++k) {
            row.buttons.emplace_back(&world.widgets.MakeToggle(name + std::to_string(k), {-150.0f + 150.0f * k, y}));
        }
        return &row;
    }
    static bool TabOn(const ButtonTabController& row, size_t k) { return WidgetWorld::ShowsOn(*row.buttons[k]); }

    static SettingManager& Settings() { return SettingManager::Instance(); }
    float BaseX() const { return ui->Base->localPosition().x; }
    bool Shown() const { return ui->gameObject().activeSelf(); }
    // Frames for that many seconds of game time.
    void Wait(float seconds) { world.widgets.ui.Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    LayoutWorld world{false};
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

TEST_F(SettingUITest, TheSwitchesAndLanguageTabsFollowAndSetThePlayersSettings) {
    EXPECT_TRUE(WidgetWorld::ShowsOn(*ui->VibrationButton));
    EXPECT_TRUE(WidgetWorld::ShowsOff(*ui->SoundButton));
    EXPECT_TRUE(WidgetWorld::ShowsOff(*ui->BatterySaverButton));
    ui->SoundButton->onClick.Invoke();
    ui->VibrationButton->onClick.Invoke();
    EXPECT_TRUE(Settings().RPEnableSound.Value());
    EXPECT_FALSE(Settings().RPEnableVibration.Value());
    EXPECT_TRUE(WidgetWorld::ShowsOn(*ui->SoundButton));
    EXPECT_TRUE(WidgetWorld::ShowsOff(*ui->VibrationButton));

    EXPECT_TRUE(TabOn(*ui->LanguageTab, 0));
    ui->LanguageTab->buttons[1]->onClick.Invoke();
    EXPECT_EQ(Settings().RPLanguageSetting.Value(), LangLocalizer::Japanese);
    EXPECT_EQ(LangLocalizer::CurrentLanguage(), LangLocalizer::Japanese);
    EXPECT_EQ(ui->textQuality->text(), LangLocalizer::Loc("setting.quality"));
    ui->LanguageTab->buttons[2]->onClick.Invoke();
    EXPECT_EQ(LangLocalizer::CurrentLanguage(), LangLocalizer::ChineseSimplified);
    EXPECT_FALSE(TabOn(*ui->LanguageTab, 1));
    EXPECT_TRUE(TabOn(*ui->LanguageTab, 2));
}

TEST_F(SettingUITest, TheHiddenMatchLengthTabsShowTheCurrentLengthAndSetIt) {
    EXPECT_FALSE(ui->TimeTab->gameObject().activeSelf());
    Settings().RPTimeSetting.SetValue(45);
    Settings().RPTimeSetting.SetValue(50);
    S::Instance().ShiftTo(S::SettingUI);
    EXPECT_TRUE(TabOn(*ui->TimeTab, 1));
    EXPECT_FALSE(TabOn(*ui->TimeTab, 2));
    ui->TimeTab->buttons[0]->onClick.Invoke();
    EXPECT_EQ(Settings().TimeOfOnePlayNew(), 40);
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
