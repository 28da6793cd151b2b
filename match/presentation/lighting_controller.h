#pragma once

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/rx/disposable.h"
#include "framework/core/singleton_behaviour.h"

// Gives each match a time of day, changing every few matches: the sun's and the sea's colours, the ambient light
// and the scenery shown.
class LightingController : public SingletonBehaviour<LightingController> {
  public:
    enum class LightTime { Day = 0, Evening = 1, Night = 2 };
    static constexpr int TimesOfDay = 3;
    static constexpr int DefaultRotateCount = 2;

    struct LightSetting {
        engine::Ref<engine::GameObject> MiscObjecs;  // the scenery of that time of day
        engine::Color SunColor = engine::Color::White();
        engine::Color SeaColor = engine::Color::White();
        engine::Color Ambient = engine::Color::Grey();
    };

    // Authored.
    engine::Ref<engine::Light> Light;
    std::shared_ptr<engine::Material> WaterMaterial;
    LightSetting Day;
    LightSetting Evening;
    LightSetting Night;
    int rotateCount = DefaultRotateCount;  // matches per time of day

    int playcount = 0;  // matches since the last change
    int timeIndex = 0;

    void ChangeLighting(int time);

    void Start() override;
    void OnDestroy() override;

  private:
    engine::rx::CompositeDisposable subscriptions;
};
