#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/singleton_behaviour.h"
#include "progression/skins/skin.h"

// The after-win skin gauge of the level layout: after a first place the result screen's continue opens this panel,
// which shows one chosen prize skin half hidden behind its masks and fills its gauge by a third per win (0, 33, 66,
// 100). A full gauge offers the skin for a rewarded advertisement or lets the player give it up; either way the
// next opening chooses afresh. The chosen name, the gauge and the per-skin claim flags are enciphered preferences;
// the unlock rule reads the claim flag of a prize skin instead of its achievement.
class SkinGetUI : public SingletonBehaviour<SkinGetUI> {
  public:
    static constexpr const char* GaugeSelectSkinIndexKey = "GaugeSelectSkinIndexKey";
    static constexpr const char* SkinGaugeValueKey = "SkinGaugeValueKey";
    static constexpr const char* UnlockSkinValueKey = "UnlockSkinValueKey";

    // The gauge's steps: a third per win; a value above AlmostFull is full.
    static constexpr int Step = 33;
    static constexpr int AlmostFull = 90;
    static constexpr int Full = 100;
    // The palette entry a colourable prize is painted in, whatever colour the player wears.
    static constexpr int PrizeColorIndex = 4;
    // The prize model's placement under SkinParent (model units and degrees).
    static constexpr engine::Vector3 ModelPosition{0, 0.1613769f, 1};
    static constexpr engine::Vector3 ModelRotation{10, 140, -10};
    static constexpr float ModelScale = 2;
    // The fill: a wait, then the masks and the percentage together (seconds).
    static constexpr float FillDelay = 0.5f;
    static constexpr float FillSeconds = 1;
    // A full gauge: the picture swells while the glow grows, then settles; the glow spins once per SpinSeconds.
    static constexpr float SwellScale = 1.5f;
    static constexpr float SwellSeconds = 0.3f;
    static constexpr float SettleSeconds = 0.2f;
    static constexpr float SpinSeconds = 3;
    // The buttons follow this long after the fill.
    static constexpr float ButtonsDelay = 0.2f;
    // The claim button's pulse: up, down, up, down, then a rest.
    static constexpr float PulseScale = 1.15f;
    static constexpr float PulseUpSeconds = 0.3f;
    static constexpr float PulseDownSeconds = 0.2f;
    static constexpr float PulseRestSeconds = 1;

    // Authored.
    engine::Ref<engine::Transform> SkinParent;  // holds the prize's model; its first child stays
    engine::Ref<engine::Image> SkinMask;
    engine::Ref<engine::Image> SkinMask2;
    engine::Ref<engine::Button> RewardGetButton;
    engine::Ref<engine::Button> NextButton;
    engine::Ref<engine::Text> PercentText;
    engine::Ref<engine::Text> NextButtonText;
    engine::Ref<engine::Text> HeaderText;
    engine::Ref<engine::Text> GetButtonText;
    engine::Ref<engine::Transform> SkinImage;  // the prize's picture: the model's frame, swelled when full
    engine::Ref<engine::Image> BackgroundAppeal;
    std::vector<std::string> SelectSkinNameList;

    // Prepares the panel for this opening: the stored skin and gauge, or a newly chosen skin.
    void UpdateUI(bool watchReward);
    // Shows the panel and fills the gauge, or goes on to Back at once when no skin is left to win.
    void Open();
    // The claim button: the rewarded advertisement, then the claim flag and the close.
    void GetSkin();
    // The next button (go on, or give a full gauge up): stores the gauge and goes on to Back.
    void Close();

    // The skin is one of the gauge's prizes (its name exactly).
    bool CheckRandomUnlockSkin(const Corvane::User::Skin& skin) const;
    static bool LoadSkinUnlock(const std::string& skinName);
    static void SaveSkinUnlock(const std::string& skinName, bool value);
    static std::string GetSkinKey(const std::string& skinName);

    const std::string& SelectSkinName() const { return selectSkinName; }
    int SkinGaugeValue() const { return skinGaugeValue; }
    bool IsSelectSkin() const { return isSelectSkin; }
    const Corvane::User::Skin* SelectSkin() const { return selectSkin; }

    void Start() override;
    void OnDestroy() override;

  private:
    void ChooseSkin();
    void ShowPrizeModel();
    void SetMasks(float fill);
    void SetMaskParentsActive(bool active);
    void SetPercent(int value);
    void ShowButtons();
    void GoOn();
    void SetGaugeObjectActive(bool active);

    std::string selectSkinName;
    int skinGaugeValue = 0;
    Corvane::User::Skin* selectSkin = nullptr;
    bool isSelectSkin = false;
    bool watchReward = false;
    engine::Sequence rewardSequence;
};
