/*
 * Presents the won match when Success starts and shifts the state machine to Result after a delay.
 * Start hides the object and subscribes to the states; from then on their events drive everything.
 * The header goes away when Success ends, while the confetti is stopped only when Title starts.
 */
#include "screens/ingame/success_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "framework/core/behaviour_extensions.h"
#include "match/flow/state_manager.h"
#include "match/presentation/sound_manager.h"

namespace {

// The header drops from three times its size while it fades in, seconds.
constexpr float kHeaderFromScale = 3.0f;
constexpr float kHeaderSeconds = 0.4f;

}  // namespace

void SuccessUI::Start() {
    gameObject().SetActive(false);
    StateManager::Success.OnStart().Subscribe([this] { OnSuccessStart(); }).AddTo(subscriptions);
    StateManager::Success.OnEnd().Subscribe([this] { gameObject().SetActive(false); }).AddTo(subscriptions);
    StateManager::Title.OnStart()
        .Subscribe([this] {
            if (engine::ParticleSystem* confetti = Confetti.Get())
                confetti->Stop();
        })
        .AddTo(subscriptions);
}

void SuccessUI::OnDestroy() {
    // The subscribed callbacks capture this, so they must not outlive the component.
    subscriptions.Dispose();
}

void SuccessUI::OnSuccessStart() {
    if (engine::ParticleSystem* confetti = Confetti.Get())
        confetti->Play();
    SoundManager::Victory_Text.Play(1);
    gameObject().SetActive(true);
    if (engine::CanvasGroup* group = HeaderCanvasGroup.Get()) {
        // The starting value is set first so that the fade runs from 0 to 1.
        group->alpha = 0;
        engine::tween::Fade(*group, 1, kHeaderSeconds).SetEase(engine::Ease::OutCubic);
    }
    if (engine::Transform* header = HeaderTransform.Get()) {
        header->SetLocalScale(engine::Vector3(kHeaderFromScale));
        engine::tween::Scale(*header, 1, kHeaderSeconds).SetEase(engine::Ease::OutQuad);
    }
    // Drops a wait left from an earlier win, which could otherwise shift to Result too early.
    StopCoroutine(toResult);
    toResult = Corvane::BehaviourExtensions::DoAfterSeconds(
        *this, SecondsToResult, [] { StateManager::Instance().ShiftTo(StateManager::Result); });
}
