#include "match/presentation/camera_state.h"

#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"

namespace {

// The character that last blew the human away while it still plays, and a way to hear it fall. Waits for the
// character body (BallHolderController: the human's lastBlowPlayer, its isDead and its OnDead); until it is in the
// match nobody can have blown the human away, so there is no attacker to follow.
engine::Transform* LiveAttackerOfTheHuman() {
    return nullptr;
}

}  // namespace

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
    CameraRig* rig = cameraRig.Get();
    if (rig)
        rig->ChangeTarget(Player.Get());
    if (index != InGamePreset)
        Apply(InGameSetting, InGamePreset);
    if (rig) {
        rig->ShiftToTargetPos();
        rig->SetEnabled(true);
    }
}

void CameraState::OnResultStart() {
    if (!isKillCamMode())
        return;
    engine::Transform* attacker = LiveAttackerOfTheHuman();
    CameraRig* rig = cameraRig.Get();
    if (!attacker || !rig)
        return;
    rig->SetEnabled(true);
    rig->ChangeTarget(attacker);
}

void CameraState::Start() {
    StateManager::Title.OnStart().Subscribe([this] { OnTitleStart(); }).AddTo(subscriptions);
    StateManager::CountDown.OnStart().Subscribe([this] { OnCountDownStart(); }).AddTo(subscriptions);
    StateManager::Success.OnStart().Subscribe([this] { SetRigEnabled(false); }).AddTo(subscriptions);
    StateManager::LosePlayer.OnStart().Subscribe([this] { SetRigEnabled(false); }).AddTo(subscriptions);
    StateManager::Result.OnStart().Subscribe([this] { OnResultStart(); }).AddTo(subscriptions);
}

void CameraState::OnDestroy() {
    subscriptions.Dispose();
}
