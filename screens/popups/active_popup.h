#pragma once

#include <deque>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "engine/ui/text.h"
#include "framework/core/singleton_behaviour.h"
#include "framework/user/achievement_system/achievement.h"

namespace engine {
class Canvas;
}

// Shows, one after another, the skins that newly achieved achievements unlock: the popup slides in from the side
// with the skin's model turning before a light, each for ShowSeconds. Achievements arriving while it shows join
// its queue. During Result its canvas draws above the result screen.
class ActivePopup : public SingletonBehaviour<ActivePopup> {
  public:
    using Achievement = Corvane::User::AchievementSystem::Achievement;

    static constexpr int ResultSortingOrder = 10;
    // The light behind the model turns this fast (degrees per second, about z).
    static constexpr float LightDegreesPerSecond = -100;
    // The model's placement under the anchor, in the anchor's local units.
    static constexpr engine::Vector3 ModelPosition{10, -10, -100};
    static constexpr engine::Vector3 ModelEulerAngles{10, 150, -5};
    static constexpr float ModelScale = 80;
    // The slide, in local units and seconds: each entry starts SlideWidth x SlideInShare left of where the popup
    // stands and springs back; SlideOutDelaySeconds after it appeared the popup slides SlideWidth out to the left.
    static constexpr float SlideWidth = 300;
    static constexpr float SlideInShare = 0.14f;
    static constexpr float SlideInSeconds = 1.2f;
    static constexpr float SlideOutSeconds = 0.6f;
    static constexpr float SlideOutDelaySeconds = 3.5f;
    // Each skin shows this long (game time).
    static constexpr float ShowSeconds = 2.0f;

    // Authored.
    engine::Ref<engine::Transform> skinAnchor;
    engine::Ref<engine::Transform> backLightTransform;
    engine::Ref<engine::Text> textHeader;

    // Raised when the popup opens for a queue.
    engine::Event<> OnAchivementUnlock;

    // Queues the achievement and opens the popup when it is idle.
    void OpenAchievePopup(const Achievement& achievement);
    size_t QueuedCount() const { return reservedQueue.size(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine Display();

    engine::Vector3 defPos{0};
    std::deque<Achievement> reservedQueue;
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::Canvas> canvas;
    int defaultSortingOrder = 0;
    engine::rx::CompositeDisposable subscriptions;
};
