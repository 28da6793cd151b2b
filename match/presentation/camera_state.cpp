/*
 * Moves the main camera between two presets as the match state changes and switches the follow rig
 * on and off. Start ties the moves to the states: the countdown aims the rig at the player and
 * enables it, success or defeat stops it, and the result may aim it at the attacker. followed and
 * attackerDeadHandler belong together and describe the one listener held at a time.
 */
#include "match/presentation/camera_state.h"

#include "match/actors/ball_holder_controller.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"

bool CameraState::isKillCamMode() const {
    return SettingManager::Instance().EnableKillCameraResult() && ScoreManager::Instance().playerOrder > 1;
}

void CameraState::Apply(const CameraSetting& setting, int preset) {
    if (engine::Camera* view = camera.Get()) {
        view->transform().SetPosition(setting.position);
        view->transform().SetEulerAngles(setting.rotation);
        view->fieldOfView = setting.FieldOfView;
    }
    index = preset;
}

void CameraState::SetRigEnabled(bool enabled) {
    if (CameraRig* rig = cameraRig.Get())
        rig->SetEnabled(enabled);
}

void CameraState::Awake() {
    Apply(InTitleSetting, TitlePreset);
    SetRigEnabled(false);
}

void CameraState::OnTitleStart() {
    if (index != TitlePreset)
        Apply(InTitleSetting, TitlePreset);
    SetRigEnabled(false);
}

void CameraState::OnCountDownStart() {
    // A listener left from an earlier kill camera would switch the rig off when that character
    // falls in the new match.
    StopWatchingAttacker();
    CameraRig* rig = cameraRig.Get();
    if (rig)
        rig->ChangeTarget(Player.Get());
    if (index != InGamePreset)
        Apply(InGameSetting, InGamePreset);
    if (rig) {
        // The preset position is relative to the player, so the player's position is added after
        // it and before the rig starts following.
        rig->ShiftToTargetPos();
        rig->SetEnabled(true);
    }
}

void CameraState::OnResultStart() {
    if (!isKillCamMode())
        return;
    BallHolderController* human = Player ? Player->gameObject().GetComponent<BallHolderController>() : nullptr;
    BallHolderController* attacker = human ? human->lastBlowPlayer.Get() : nullptr;
    CameraRig* rig = cameraRig.Get();
    // With nobody alive to follow, the rig is left as it was.
    if (!attacker || attacker->isDead || !rig)
        return;
    rig->SetEnabled(true);
    rig->ChangeTarget(&attacker->transform());
    // The old listener has to go before followed and the handler id are overwritten, since both
    // are needed to remove it.
    StopWatchingAttacker();
    followed = attacker;
    attackerDeadHandler = attacker->OnDead.AddListener([this] {
        // A disabled rig no longer moves, so it rests where it was when the attacker fell.
        SetRigEnabled(false);
        StopWatchingAttacker();
    });
}

void CameraState::StopWatchingAttacker() {
    // When nobody is followed this does nothing, so callers need not check first.
    if (BallHolderController* attacker = followed.Get())
        attacker->OnDead.RemoveListener(attackerDeadHandler);
    followed.Reset();
}

void CameraState::Start() {
    StateManager::Title.OnStart().Subscribe([this] { OnTitleStart(); }).AddTo(subscriptions);
    StateManager::CountDown.OnStart().Subscribe([this] { OnCountDownStart(); }).AddTo(subscriptions);
    StateManager::Success.OnStart().Subscribe([this] { SetRigEnabled(false); }).AddTo(subscriptions);
    StateManager::LosePlayer.OnStart().Subscribe([this] { SetRigEnabled(false); }).AddTo(subscriptions);
    StateManager::Result.OnStart().Subscribe([this] { OnResultStart(); }).AddTo(subscriptions);
}

void CameraState::OnDestroy() {
    // The listener captures this component, so it must not outlive it on an attacker that is still
    // there.
    StopWatchingAttacker();
    subscriptions.Dispose();
}
