#include "match/presentation/lighting_controller.h"

#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"

namespace {

// The first times of day follow the play count two matches at a time: plays 0-1 day, 2-3 evening, 4-5 night.
constexpr int kStartMatchesPerTime = 2;

}  // namespace

void LightingController::ChangeLighting(int time) {
    const LightSetting& chosen = time == static_cast<int>(LightTime::Evening) ? Evening
                                 : time == static_cast<int>(LightTime::Night) ? Night
                                                                              : Day;
    if (engine::Light* sun = Light.Get())
        sun->color = chosen.SunColor;
    engine::RenderSettings::ambientLight = chosen.Ambient;
    if (WaterMaterial) {
        WaterMaterial->SetColor("_SunColor", chosen.SunColor);
        WaterMaterial->SetColor("_Color", chosen.SeaColor);
    }
    for (const LightSetting* setting : {&Day, &Evening, &Night}) {
        if (engine::GameObject* scenery = setting->MiscObjecs.Get())
            scenery->SetActive(setting == &chosen);
    }
}

void LightingController::Start() {
    const int plays = ScoreManager::Instance().PlayCount();
    playcount = plays % kStartMatchesPerTime;
    timeIndex = (plays % (kStartMatchesPerTime * TimesOfDay)) / kStartMatchesPerTime;
    ChangeLighting(timeIndex);
    StateManager::Back.OnEnd()
        .Subscribe([this] {
            if (++playcount >= rotateCount) {
                playcount = 0;
                timeIndex = (timeIndex + 1) % TimesOfDay;
                ChangeLighting(timeIndex);
            }
        })
        .AddTo(subscriptions);
}

void LightingController::OnDestroy() {
    subscriptions.Dispose();
}
