#pragma once

#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/rx/disposable.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/render/sprite.h"
#include "framework/core/singleton_behaviour.h"
#include "progression/missions/mission_gauge.h"
#include "progression/missions/mission_object.h"

class ResultUI;

// The mission panel: the three daily mission rows. On the title it opens over the lobby and any tap closes it; on
// the result it plays each row's progress, pays the missions the match completed, flies their stars into the rank
// gauge and then hands over to the result screen's continue buttons.
class MissionCompleteUI : public SingletonBehaviour<MissionCompleteUI> {
  public:
    static constexpr int RowCount = 3;
    // Where the rows stand, canvas units: on the title, on the result, and on the result with the lottery.
    static constexpr engine::Vector3 TitleAreaPosition{0, 200, 0};
    static constexpr engine::Vector3 ResultAreaPosition{0, 70, 0};
    static constexpr engine::Vector3 LotteryAreaPosition{0, 690, 0};
    // The rows' result timelines start this far apart, seconds.
    static constexpr float RowStaggerSeconds = 0.5f;
    static constexpr int MinIconCount = 5;

    // Authored.
    std::array<engine::Ref<MissionGauge>, RowCount> MissionGaugeList;
    engine::Ref<engine::Button> NextButton;
    engine::Prefab ExpStarTemplate;
    engine::Ref<engine::Image> BackgroundImage;
    engine::Ref<engine::Button> TapAreaButton;
    engine::Ref<engine::Transform> MissionArea;
    engine::Ref<engine::Text> textHeader;
    std::vector<const engine::Sprite*> MissionIconList;
    engine::Ref<ResultUI> resultUI;
    const engine::Sprite* gaugeSprite = nullptr;

    // Missions completed by this result, and row animations finished in it.
    int animationCompleteCount = 0;
    int animationEndCount = 0;

    void Init();
    void ShowTitle();
    void ShowPlayStart();
    void ShowResult();
    void UpdateGauge(int index, bool isComplete);
    void AnimationEnd();
    void OnClickNextButton();
    void ResultUIShowContinueButton();
    const engine::Sprite* GetMissionIcon(MissionObject::MissionType type) const;
    // Hides the panel, stopping the rows' countdowns.
    void Hide();
    bool IsShown() const { return gameObject().activeSelf(); }

    void Start() override;
    void OnDestroy() override;

  private:
    engine::rx::CompositeDisposable subscriptions;
};
