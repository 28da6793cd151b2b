/*
 * Runs one opening of the skin prize panel and then leads on from the result. UpdateUI must come
 * before Open: it restores the stored prize and gauge, or draws a new prize, and sets
 * isSelectSkin, which Open reads to decide whether there is anything to show. Open raises the
 * gauge and plays one tween sequence whose last callback, ShowButtons, brings up the buttons. Both
 * buttons end in Close, the claim button by way of a rewarded advertisement. Close writes the
 * gauge and name to the preferences, stops the tweens and hands over to GoOn, which shifts to
 * Back.
 */
#include "screens/result/skin_get_ui.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "framework/storage/player_prefs.h"
#include "match/actors/model.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "progression/skins/skin_extensions.h"
#include "progression/skins/skin_manager.h"
#include "progression/skins/skin_manager_extensions.h"
#include "progression/skins/user_skin_manager.h"
#include "screens/rank/rank_gauge.h"
#include "services/ads/ad_controller.h"

namespace {

using PlayerPrefs = Corvane::IOUtility::PlayerPrefs;
using S = StateManager;

void SetActive(engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}
void SetActive(engine::Transform* transform, bool active) {
    if (transform) transform->gameObject().SetActive(active);
}
void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// May be null. selectSkin points at an element of this list, not at a copy, so the list must not
// be reallocated while the panel holds a prize.
std::vector<Corvane::User::Skin>* CharacterSkins() {
    return SkinManagerExtensions::GetCharacterSkinList(Corvane::User::SkinManager::Instance());
}

}  // namespace

void SkinGetUI::Start() {
    gameObject().SetActive(false);
    if (RewardGetButton) RewardGetButton->onClick.AddListener([this] { GetSkin(); });
    if (NextButton) NextButton->onClick.AddListener([this] { Close(); });
}

void SkinGetUI::OnDestroy() {
    rewardSequence.Kill();
}

bool SkinGetUI::CheckRandomUnlockSkin(const Corvane::User::Skin& skin) const {
    return std::find(SelectSkinNameList.begin(), SelectSkinNameList.end(), skin.Name) != SelectSkinNameList.end();
}

// A skin named Fox is stored under UnlockSkinValueKey_Fox, so renaming a skin loses its claim.
std::string SkinGetUI::GetSkinKey(const std::string& skinName) {
    return std::string(UnlockSkinValueKey) + "_" + skinName;
}

bool SkinGetUI::LoadSkinUnlock(const std::string& skinName) {
    return PlayerPrefs::LoadEncryptedBool(GetSkinKey(skinName), false);
}

void SkinGetUI::SaveSkinUnlock(const std::string& skinName, bool value) {
    PlayerPrefs::SaveEncryptedBool(GetSkinKey(skinName), value);
}

void SkinGetUI::UpdateUI(bool watchedReward) {
    SetText(HeaderText.Get(), LangLocalizer::Loc("premium.title"));
    watchReward = watchedReward;
    isSelectSkin = false;
    selectSkinName = PlayerPrefs::LoadAndSaveEncryptedString(GaugeSelectSkinIndexKey, "");
    skinGaugeValue = PlayerPrefs::LoadEncryptedInt(SkinGaugeValueKey, 0);
    engine::Log::Info(engine::Format("SkinGetUI: stored skin \"{0}\", gauge {1}", selectSkinName, skinGaugeValue));

    std::vector<Corvane::User::Skin>* skins = CharacterSkins();
    if (!selectSkinName.empty() && (!selectSkin || selectSkin->Name != selectSkinName)) {
        selectSkin = nullptr;
        if (skins) {
            for (Corvane::User::Skin& skin : *skins) {
                if (skin.Name == selectSkinName) {
                    selectSkin = &skin;
                    break;
                }
            }
        }
        // A stored name that names no skin any more (a removed skin): a new prize is chosen, from 0.
        if (!selectSkin) {
            engine::Log::Warning(engine::Format("SkinGetUI: the stored skin \"{0}\" is not in the character group; "
                                                "choosing another",
                                                selectSkinName));
            selectSkinName.clear();
        }
    }
    if (selectSkinName.empty()) {
        ChooseSkin();
        // No prize is left: isSelectSkin stays false and Open will skip the panel, so model and
        // buttons need no preparing.
        if (!isSelectSkin) return;
    } else {
        isSelectSkin = true;
    }
    ShowPrizeModel();
    SetActive(NextButton.Get(), false);
    SetActive(RewardGetButton.Get(), false);
}

// Draws at random among the listed prizes that are still locked. The gauge's zero is saved at
// once, but the name is stored only by Close.
void SkinGetUI::ChooseSkin() {
    std::vector<Corvane::User::Skin*> candidates;
    if (std::vector<Corvane::User::Skin>* skins = CharacterSkins()) {
        for (Corvane::User::Skin& skin : *skins) {
            if (CheckRandomUnlockSkin(skin) && !SkinExtensions::IsUnlock(skin)) candidates.push_back(&skin);
        }
    }
    if (candidates.empty()) return;
    selectSkin = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    isSelectSkin = true;
    selectSkinName = selectSkin->Name;
    skinGaugeValue = 0;
    PlayerPrefs::SaveEncryptedInt(SkinGaugeValueKey, 0);
}

void SkinGetUI::ShowPrizeModel() {
    if (!SkinParent) return;
    // Clears the previous prize before the checks below, so a skin without an object leaves the
    // frame empty rather than showing the old model.
    for (int i = 1; i < SkinParent->childCount(); ++i) engine::Destroy(&SkinParent->GetChild(i)->gameObject());
    if (!selectSkin || !selectSkin->Obj) return;
    Model* model = SkinData::Instantiate(selectSkin->Obj->GetSkinTemplate(), SkinParent.Get());
    if (!model) return;
    if (selectSkin->Obj->CanChangeColor && ::SkinManager::IsInstantiated()) {
        model->SetColor(::SkinManager::Instance().GetColorByIndex(PrizeColorIndex));
    }
    model->transform().SetLocalPosition(ModelPosition);
    model->transform().SetLocalEulerAngles(ModelRotation);
    model->transform().SetLocalScale(engine::Vector3(ModelScale));
    model->ShadowCastingModeOff();
}

// fill is the part still hidden: a gauge of 33 gives 0.67, and a full one gives 0.
void SkinGetUI::SetMasks(float fill) {
    if (SkinMask) SkinMask->SetFillAmount(fill);
    if (SkinMask2) SkinMask2->SetFillAmount(fill);
}

void SkinGetUI::SetMaskParentsActive(bool active) {
    for (engine::Image* mask : {SkinMask.Get(), SkinMask2.Get()}) {
        if (mask) SetActive(mask->transform().parent(), active);
    }
}

void SkinGetUI::SetPercent(int value) {
    SetText(PercentText.Get(), std::to_string(value) + "%");
}

void SkinGetUI::SetGaugeObjectActive(bool active) {
    if (RankGauge::IsInstantiated()) RankGauge::Instance().gameObject().SetActive(active);
}

void SkinGetUI::Open() {
    SetMaskParentsActive(true);
    SetActive(PercentText.Get(), true);
    SetGaugeObjectActive(false);
    if (BackgroundAppeal) BackgroundAppeal->transform().SetLocalScale(engine::Vector3(0));
    // Nothing to win: the panel is not activated, and the rank gauge hidden just above must be
    // shown again here because Close, which normally does it, is not run.
    if (!isSelectSkin) {
        SetGaugeObjectActive(true);
        GoOn();
        return;
    }
    gameObject().SetActive(true);
    const int before = skinGaugeValue;
    SetPercent(before);
    SetMasks(1 - static_cast<float>(before) / Full);
    // The steps run 0, 33, 66, then 99, which is above AlmostFull and becomes 100. The new value
    // is set before the animation, since ShowButtons and Close read it; it reaches the preferences
    // in Close.
    int after = before + Step;
    if (after > AlmostFull) after = Full;
    skinGaugeValue = after;
    const float hidden = 1 - static_cast<float>(after) / Full;

    engine::Ref<SkinGetUI> self(this);
    engine::Sequence fill = engine::Sequence::Create();
    fill.AppendInterval(FillDelay);
    if (SkinMask) fill.Append(engine::tween::FillAmount(*SkinMask, hidden, FillSeconds).SetEase(engine::Ease::InQuart));
    if (SkinMask2) {
        engine::Tween second = engine::tween::FillAmount(*SkinMask2, hidden, FillSeconds).SetEase(engine::Ease::InQuart);
        // Joined, the second mask moves together with the first; without a first mask it must be
        // appended, or it would join the opening delay.
        if (SkinMask) {
            fill.Join(second);
        } else {
            fill.Append(second);
        }
    }
    fill.Join(engine::tween::Int(before, after, FillSeconds, [self](int value) {
                  if (SkinGetUI* live = self.Get()) live->SetPercent(value);
              }).SetEase(engine::Ease::InQuart));
    if (after == Full) {
        // At full, the masks' parents and the percentage go away before the picture swells.
        // ShowButtons brings the parents back, with nothing masked, as the fill is 0 by then.
        fill.AppendCallback([self] {
            SkinGetUI* live = self.Get();
            if (!live) return;
            if (live->BackgroundAppeal) engine::tween::Kill(live->BackgroundAppeal->transform());
            live->SetMaskParentsActive(false);
            SetActive(live->PercentText.Get(), false);
        });
        if (SkinImage) {
            fill.Append(engine::tween::Scale(*SkinImage, SwellScale, SwellSeconds).SetEase(engine::Ease::InQuart));
        }
        if (BackgroundAppeal) {
            fill.Join(engine::tween::Scale(BackgroundAppeal->transform(), 1, SwellSeconds).SetEase(engine::Ease::InQuart));
        }
        // The spin loops without end, so it runs as its own tween on the glow and not as a step of
        // this sequence, whose later steps would otherwise wait for it.
        fill.AppendCallback([self] {
            SkinGetUI* live = self.Get();
            if (!live || !live->BackgroundAppeal) return;
            engine::tween::LocalRotate(live->BackgroundAppeal->transform(), {0, 0, 360}, SpinSeconds,
                                       engine::RotateMode::Beyond360)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart);
        });
        if (SkinImage) fill.Append(engine::tween::Scale(*SkinImage, 1, SettleSeconds));
    }
    fill.AppendInterval(ButtonsDelay);
    fill.AppendCallback([self] {
        if (SkinGetUI* live = self.Get()) live->ShowButtons();
    });
    // Ties the sequence to the panel, so that the Kill(*this) in Close also stops it with its
    // pending callbacks.
    fill.SetTarget(*this);
}

void SkinGetUI::ShowButtons() {
    SetActive(NextButton.Get(), true);
    if (skinGaugeValue < Full) {
        SetText(NextButtonText.Get(), LangLocalizer::Loc("result.continue"));
        return;
    }
    SetActive(RewardGetButton.Get(), true);
    // The handle is about to be overwritten; an earlier pulse has to be stopped first or it would
    // go on scaling the same button. One cycle lasts 2 seconds: 0.3 + 0.2 + 0.3 + 0.2 + 1.
    rewardSequence.Kill();
    if (RewardGetButton) {
        engine::Transform& button = RewardGetButton->transform();
        rewardSequence = engine::Sequence::Create()
                             .Append(engine::tween::Scale(button, PulseScale, PulseUpSeconds))
                             .Append(engine::tween::Scale(button, 1, PulseDownSeconds))
                             .Append(engine::tween::Scale(button, PulseScale, PulseUpSeconds))
                             .Append(engine::tween::Scale(button, 1, PulseDownSeconds))
                             .AppendInterval(PulseRestSeconds)
                             .SetLoops(-1);
    }
    SetText(GetButtonText.Get(), LangLocalizer::Loc("premium.get"));
    SetText(NextButtonText.Get(), LangLocalizer::Loc("premium.loseit"));
    SetMaskParentsActive(true);
}

void SkinGetUI::GetSkin() {
    if (!gameObject().activeInHierarchy()) return;
    engine::Ref<SkinGetUI> self(this);
    AdController::Instance().ShowRewardGetResultGaugeSkin(
        [self] {
            SkinGetUI* live = self.Get();
            // The advertisement takes time, so the panel is checked again: a reward that arrives
            // after it has closed grants nothing.
            if (!live || !live->gameObject().activeInHierarchy()) return;
            if (live->selectSkin) SaveSkinUnlock(live->selectSkin->Name, true);
            // Must precede Close, whose GoOn reads it to skip the interstitial.
            live->watchReward = true;
            live->Close();
        },
        [](Corvane::Ads::AdManager::Error error) {
            engine::Log::Warning(engine::Format("SkinGetUI: the gauge skin's advertisement failed ({0})",
                                                std::string(Corvane::Ads::AdManager::ErrorName(error))));
        });
}

void SkinGetUI::Close() {
    // The next and claim buttons may both ask in one frame; only an open panel closes.
    if (!gameObject().activeInHierarchy()) return;
    // A full gauge is stored as 100 with an empty name; the empty name makes the next UpdateUI
    // draw a new prize and reset the gauge to 0. Below full, the name is kept and the same prize
    // goes on filling.
    if (skinGaugeValue >= Full) selectSkinName.clear();
    PlayerPrefs::SaveEncryptedString(GaugeSelectSkinIndexKey, selectSkinName);
    PlayerPrefs::SaveEncryptedInt(SkinGaugeValueKey, skinGaugeValue);
    // The claim pulse, the fill sequence and the glow's spin are separate tweens with their own
    // handle or target, so one Kill does not cover the others.
    rewardSequence.Kill();
    engine::tween::Kill(*this);
    if (BackgroundAppeal) engine::tween::Kill(BackgroundAppeal->transform());
    gameObject().SetActive(false);
    SetGaugeObjectActive(true);
    GoOn();
}

void SkinGetUI::GoOn() {
    if (watchReward) {
        S::Instance().ShiftTo(S::Back);
        return;
    }
    AdController::Instance().ShowIntersticialWhenGameEnd([] {
        // The callback may come late; shifting only while Result is still current keeps it from
        // pulling a later state to Back.
        if (S::Current() == &S::Result) S::Instance().ShiftTo(S::Back);
    });
}
