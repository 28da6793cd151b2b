/*
 * Shows one skin's achievement as a description, a ratio and a filled bar, with the level layout
 * replacing the figures of the after-win gauge's prizes and leaving the description's colour
 * alone.
 */
#include "screens/skins/achievement_gauge.h"

#include "match/flow/paramater_manager.h"
#include "match/flow/setting_manager.h"
#include "progression/skins/skin_extensions.h"
#include "screens/skins/skin_ui.h"

namespace {

bool LevelLayout() {
    return SettingManager::IsInstantiated() && SettingManager::Instance().EnableLevelSetting();
}

}  // namespace

void AchievementGauge::UpdateStatus(const SkinUIData& uiData) {
    if (descriptionText) descriptionText->SetText(uiData.skin ? uiData.skin->GetAchievementText() : std::string());
    std::string ratio;
    float fill = 0;
    if (uiData.achievement) {
        ratio = uiData.achievement->RatioText();
        fill = uiData.achievement->Ratio();
    }
    // Such a prize is won by claiming it, not by its achievement, so the figures read above give
    // way to 0/1 and an empty bar.
    if (LevelLayout() && uiData.skin && SkinExtensions::IsAfterWinGaugeSkin(*uiData.skin)) {
        ratio = "0/1";
        fill = 0;
    }
    if (ratioText) ratioText->SetText(ratio);
    // Clamped for the bar alone: a ratio of 1.2 fills it to 1, while the text stays as given.
    if (gauge) gauge->SetFillAmount(fill < 0 ? 0 : (fill > 1 ? 1 : fill));
}

void AchievementGauge::SetGaugeActive(bool enabled) {
    if (gaugeBase) gaugeBase->SetActive(enabled);
    if (ratioText) ratioText->gameObject().SetActive(enabled);
}

void AchievementGauge::SetDescriptionActive(bool active) {
    if (LevelLayout() || !descriptionText) return;
    // White is set first so that a grey from an earlier call does not remain.
    descriptionText->SetColor(engine::Color::White());
    const bool greyOut = SettingManager::IsInstantiated() && SettingManager::Instance().GreyOutCompletedAchievements();
    if (greyOut && !active) descriptionText->SetColor(DoneGrey);
}

void AchievementDescription::Start() {
    gameObject().SetActive(false);
    if (ParamaterManager::IsInstantiated() && ParamaterManager::Instance().UseNewUI()) gameObject().SetActive(true);
}
