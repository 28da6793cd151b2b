#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/rx/disposable.h"
#include "match/presentation/camera_rig.h"

class BallHolderController;

// Switches the main camera between the fixed title view and the in-game view that follows the human, and on the
// result screen after a defeat can follow the character that knocked the human out.
class CameraState : public engine::Component {
  public:
    struct CameraSetting {
        engine::Vector3 position{0};  // world; in game, relative to the human's body
        engine::Vector3 rotation{0};  // Euler degrees
        float FieldOfView = 60;       // vertical degrees
    };
    // The preset applied.
    static constexpr int NoPreset = -1;
    static constexpr int InGamePreset = 1;
    static constexpr int TitlePreset = 2;

    // Authored.
    engine::Ref<engine::Transform> Player;
    engine::Ref<engine::Camera> camera;
    engine::Ref<CameraRig> cameraRig;
    CameraSetting InTitleSetting;
    CameraSetting InGameSetting;

    int index = NoPreset;

    // The result screen follows the human's attacker: the switch is on and the human did not win.
    bool isKillCamMode() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Apply(const CameraSetting& setting, int preset);
    void SetRigEnabled(bool enabled);
    void OnTitleStart();
    void OnCountDownStart();
    void OnResultStart();
    void StopWatchingAttacker();

    // The attacker the kill camera follows, until it falls.
    engine::Ref<BallHolderController> followed;
    engine::Event<>::Id attackerDeadHandler = 0;
    engine::rx::CompositeDisposable subscriptions;
};
