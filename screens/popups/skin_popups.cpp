/*
 * Runs the open and close animations that the skin popups share, and the popup that offers a
 * queued skin to wear. Entries wait in a queue; a start of the title takes the front one, shows a
 * copy of its model and plays the opening. Closing is asynchronous: the callback given to
 * PlayClose either opens the next entry or hides the popup, and the closing flag blocks further
 * clicks until then.
 */
#include "screens/popups/skin_popups.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "match/actors/model.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/state_manager.h"
#include "progression/skins/skin_manager.h"
#include "screens/popups/rank_up_popup.h"

namespace {

using S = StateManager;

void SetText(const engine::Ref<engine::Text>& text, const char* key) {
    if (text) text->SetText(LangLocalizer::Loc(key));
}

}  // namespace

void SkinPopupFrame::Hide(engine::GameObject& popup) const {
    popup.SetActive(false);
    if (blind) blind->gameObject().SetActive(false);
}

void SkinPopupFrame::PlayOpen(engine::Transform& popup) const {
    if (blind) {
        // A tween left over from an earlier open or close would go on writing alpha against the
        // new one.
        engine::tween::Kill(*blind);
        blind->gameObject().SetActive(true);
        blind->alpha = 0;
        engine::tween::Fade(*blind, 1, BlindSeconds);
    }
    engine::tween::Kill(popup);
    popup.SetLocalScale(engine::Vector3(OpenScale));
    engine::tween::Scale(popup, 1, OpenSeconds).SetEase(engine::Ease::OutBack);
    if (engine::Transform* parent = popup.parent()) popup.SetPosition(parent->position());
}

// With or without a blind, done is called after CloseSeconds, 0.3 seconds; the popups count on it
// to clear their closing flag and hide.
void SkinPopupFrame::PlayClose(engine::Transform& popup, std::function<void()> done) const {
    engine::tween::Kill(popup);
    engine::tween::Scale(popup, OpenScale, CloseSeconds).SetEase(engine::Ease::InBack);
    if (blind) {
        engine::tween::Kill(*blind);
        engine::tween::Fade(*blind, 1, CloseSeconds).OnComplete(std::move(done));
    } else {
        engine::tween::DelayedCall(CloseSeconds, std::move(done));
    }
}

void SkinPopupFrame::TurnBackLight() const {
    if (backLight) backLight->transform().Rotate({0, 0, BackLightDegreesPerSecond * engine::Time::DeltaTime()});
}

// The use-skin popup.

void UseSkinPopup::Start() {
    frame.Hide(gameObject());
    LangLocalizer::AddActiveChangeListener(*this, [this] {
        SetText(frame.textHeader, "popup.skin.header");
        SetText(frame.textUseButton, "popup.useskin.use");
        SetText(frame.textCloseButton, "popup.useskin.close");
    });
    S::Title.OnStart()
        .Subscribe([this] {
            // A pending rank-up goes first; the skin entry stays in its queue meanwhile.
            const bool rankUpWaits = RankUpPopup::IsInstantiated() && RankUpPopup::Instance().ShouldOpen();
            if (ShouldPopup() && !rankUpWaits) Open();
        })
        .AddTo(subscriptions);
    if (frame.useButton) frame.useButton->onClick.AddListener([this] { OnClickUse(); });
    if (frame.closeButton) frame.closeButton->onClick.AddListener([this] { Close(); });
}

void UseSkinPopup::OnDestroy() {
    // The title subscription captures this, so it must end with the object.
    subscriptions.Dispose();
}

void UseSkinPopup::Update() {
    frame.TurnBackLight();
}

void UseSkinPopup::Reserve(const SkinUIData& data) {
    templateReservedQueue.push_back(data);
}

// Takes one entry off the queue, so ShouldPopup afterwards tells of the entries still waiting. An
// empty queue changes nothing.
void UseSkinPopup::Open() {
    if (templateReservedQueue.empty()) return;
    gameObject().SetActive(true);
    currentSkinData = templateReservedQueue.front();
    templateReservedQueue.pop_front();
    hasCurrent = true;
    closing = false;
    if (Model* old = currentModelInstance.Get()) engine::Destroy(&old->gameObject());
    currentModelInstance = {};
    if (frame.modelAnchor && currentSkinData.skinData) {
        if (Model* copy = SkinData::Instantiate(currentSkinData.skinData->GetSkinTemplate(), frame.modelAnchor.Get())) {
            // Takes the colour of the skin screen's live model if there is one; otherwise the copy
            // keeps its own.
            if (Model* shown = currentSkinData.skinUiInstance.Get()) copy->SetColor(shown->GetColor());
            copy->transform().SetLocalPosition(ModelPosition);
            copy->transform().SetLocalEulerAngles(ModelRotation);
            copy->transform().SetLocalScale(engine::Vector3(ModelScale));
            copy->ShadowCastingModeOff();
            copy->gameObject().SetActive(true);
            currentModelInstance = copy;
        }
    }
    frame.PlayOpen(transform());
}

void UseSkinPopup::OnClickUse() {
    if (closing || !hasCurrent) return;
    if (currentSkinData.skinData && ::SkinManager::IsInstantiated()) {
        ::SkinManager& skins = ::SkinManager::Instance();
        const engine::Color color =
            currentModelInstance ? currentModelInstance->GetColor() : skins.GetColorByIndex(0);
        // A fresh instance goes to the skin manager, because the popup destroys its own copy when
        // it closes.
        if (Model* model = SkinData::Instantiate(currentSkinData.skinData->GetSkinTemplate()))
            skins.ChangeSkin(*model, color);
        skins.SelectSkin(currentSkinData.skin, color);
    }
    Close();
}

void UseSkinPopup::Close() {
    if (closing || !gameObject().activeInHierarchy()) return;
    closing = true;
    // The animation may outlast the popup, so the callback holds a Ref and gives up when it no
    // longer resolves.
    engine::Ref<UseSkinPopup> self(this);
    frame.PlayClose(transform(), [self] {
        UseSkinPopup* live = self.Get();
        if (!live) return;
        live->closing = false;
        if (Model* shown = live->currentModelInstance.Get()) engine::Destroy(&shown->gameObject());
        live->currentModelInstance = {};
        // With more entries waiting, the panel reopens without being hidden in between, and Open
        // puts the next model in place.
        if (!live->templateReservedQueue.empty()) {
            live->Open();
            return;
        }
        live->hasCurrent = false;
        live->frame.Hide(live->gameObject());
    });
}
