#pragma once

#include <vector>

#include "engine/core/scene.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "progression/roulette/reward_full_view.h"

class BallHolderController;

// The bonus roulette, the screen of RouletteUI: a wheel built once from an authored reward table; a free first
// spin, then rewarded re-spins; each spin draws a reward by the table's probabilities, turns the wheel onto it,
// reveals and grants it. The end button of the reveal leaves to Back.
class RouletteUI : public engine::Component {
  public:
    using RewardData = RewardFullView::RewardData;

    // The spin: whole turns from MinTurns up to (not including) MaxTurns, landing between StopMargin and
    // 1 - StopMargin into the drawn sector.
    static constexpr int MinTurns = 12;
    static constexpr int MaxTurns = 18;
    static constexpr float StopMargin = 0.1f;
    // It speeds up to RunUpShare of the turn in RunUpSeconds, then slows onto the target in SlowDownSeconds.
    static constexpr float RunUpShare = 0.4f;
    static constexpr float RunUpSeconds = 1.4f;
    static constexpr float SlowDownSeconds = 7.0f;
    // The start button leaves downwards and enters from below (canvas units, seconds).
    static constexpr float ButtonExitDistance = 600;
    static constexpr float ButtonExitSeconds = 0.8f;
    static constexpr float ButtonEntryDelaySeconds = 0.4f;
    static constexpr float ButtonEntryDistance = 80;
    static constexpr float ButtonEntrySeconds = 0.8f;
    // The reveal's light turns this fast (degrees per second, about z).
    static constexpr float LightDegreesPerSecond = -100;

    // Authored.
    engine::Ref<BallHolderController> player;
    engine::Ref<engine::Button> StartSpinButton;
    engine::Ref<engine::Transform> rouletteRotaterBase;
    engine::Prefab roulettePartitionTemplate;
    engine::Ref<engine::Text> textStartSpinButton;
    engine::Ref<RewardFullView> rewardFullView;
    std::vector<RewardData> rewards;
    std::vector<RewardData> rewardsForTest;

    // Builds the wheel from the table in use; once.
    void InitRouletteParts();
    // Hides the reveal and sends the start button away, then spins.
    void StartSpinRoulette();
    // Draws a reward and turns the wheel onto it.
    void SpinRoulette();
    void ResetButtonAnimationRoutine() { buttonAnimationRoutine = {}; }
    // Reward actions.
    void RewardOfAddLife();
    void RewardOfAddExp(float multiplier);

    // The row that p (0 to 1) draws: the first with p <= its running sum; the first row when none qualifies.
    static size_t DrawIndex(const std::vector<RewardData>& table, float p);
    // The table in use (empty until the wheel is built) and the last row drawn.
    const std::vector<RewardData>& Rewards() const;
    const RewardData* LastDrawn() const { return drawn; }
    // The wheel's angle (degrees) that the running or last spin ends on.
    float TargetAngle() const { return targetAngle; }
    bool IsSpinning() const { return spinning; }

    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine StartButtonEntry();
    void SetWheelAngle(float degrees);
    void OnSpinEnd();

    std::vector<RewardData>* _rewards = nullptr;
    engine::RoutineHandle buttonAnimationRoutine;
    const RewardData* drawn = nullptr;
    float wheelAngle = 0;
    float targetAngle = 0;
    bool spinning = false;
    engine::rx::CompositeDisposable subscriptions;
};
