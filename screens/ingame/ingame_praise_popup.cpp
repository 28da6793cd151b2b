#include "screens/ingame/ingame_praise_popup.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "framework/core/behaviour_extensions.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"

namespace {

using engine::Ease;

// The banner slides this far, canvas units: in from 42 to the right, out by 300.
constexpr float kSlideOut = 300.0f;
constexpr float kSlideIn = kSlideOut * 0.14f;
constexpr float kSlideInSeconds = 1.0f;
constexpr float kSlideOutSeconds = 0.6f;
// How long each banner stays, game seconds: a flight after its last increase, a knock-out before that.
constexpr float kBlowingSeconds = 1.6f;
constexpr float kDefeatedBlowSeconds = 0.5f;
constexpr float kDefeatedOverrideSeconds = 2.0f;
// The flight is forgotten this long after the banner slid out, real seconds.
constexpr float kForgetFlightSeconds = 0.5f;
constexpr engine::Color kYellow{1, 0.92f, 0.016f, 1};
constexpr engine::Color kCyan{0, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

bool Enabled() {
    return SettingManager::Instance().EnableInGamePraise();
}

std::string Meters(float distance) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2fm", static_cast<double>(distance));
    return buffer;
}

}  // namespace

// Set up on waking rather than on starting: the banner lives under the HUD, which is hidden until the countdown,
// and the HUD may raise a banner in the same frame that shows it, before the banner would start.
void IngamePraisePopup::Awake() {
    defPos = transform().localPosition();
    gameObject().SetActive(false);
    StateManager::Game.OnPhysicsStep().Subscribe([this] { StepDisplayTime(); }).AddTo(subscriptions);
    StateManager::Back.OnStart().Subscribe([this] { Reset(); }).AddTo(subscriptions);
}

void IngamePraisePopup::OnDestroy() {
    subscriptions.Dispose();
    if (hasDeactiveTweener)
        deactiveTweener.Kill();
}

void IngamePraisePopup::Reset() {
    gameObject().SetActive(false);
    blowMeterTimer = 0;
    defeatingOverrideTimer = 0;
    if (hasDeactiveTweener)
        deactiveTweener.Kill();
    hasDeactiveTweener = false;
    currentBlowingEnemy.Reset();
    maxDistancePerOnce = 0;
}

void IngamePraisePopup::SlideIn() {
    gameObject().SetActive(true);
    engine::Vector3 at = transform().localPosition();
    transform().SetLocalPosition({at.x + kSlideIn, at.y, at.z});
    engine::tween::LocalMoveX(transform(), defPos.x, kSlideInSeconds).SetEase(Ease::OutElastic);
}

void IngamePraisePopup::SlideOut() {
    engine::tween::Kill(transform());
    transform().SetLocalPosition(defPos);
    deactiveTweener = engine::tween::LocalMoveX(transform(), defPos.x + kSlideOut, kSlideOutSeconds)
                          .SetEase(Ease::InBack)
                          .OnComplete([this] {
                              hasDeactiveTweener = false;
                              gameObject().SetActive(false);
                          });
    hasDeactiveTweener = true;
}

void IngamePraisePopup::RestartSlideIn() {
    if (!hasDeactiveTweener)
        return;
    deactiveTweener.Kill();
    hasDeactiveTweener = false;
    transform().SetLocalPosition(defPos);
    SlideIn();
}

void IngamePraisePopup::ActiveDefeatedPopup(BallHolderController& enemy) {
    if (!Enabled())
        return;
    if (!gameObject().activeSelf()) {
        SlideIn();
    } else {
        RestartSlideIn();
    }
    blowMeterTimer = kDefeatedBlowSeconds;
    defeatingOverrideTimer = kDefeatedOverrideSeconds;
    if (engine::Text* s = status.Get()) {
        s->SetText(LangLocalizer::Loc("ingame.killplayer"));
        s->SetColor(kYellow);
        engine::tween::ShakePosition(s->transform(), 0.3f, 20, 40, 90, false, false);
    }
    if (engine::Text* n = playerName.Get()) {
        n->SetText(enemy.PlayerName);
        n->SetColor(kRed);
        engine::tween::ShakePosition(n->transform(), 0.3f, 20, 40, 90, false, false);
    }
}

void IngamePraisePopup::ActiveBlowingPopup(BallHolderController& enemy, float distance) {
    if (!Enabled())
        return;
    if (currentBlowingEnemy.Get() != &enemy)
        maxDistancePerOnce = 0;
    currentBlowingEnemy = &enemy;
    if (distance <= maxDistancePerOnce)
        return;
    maxDistancePerOnce = distance;
    RestartSlideIn();
    blowMeterTimer = kBlowingSeconds;
    defeatingOverrideTimer = 0;
    if (!gameObject().activeSelf())
        SlideIn();
    if (engine::Text* s = status.Get()) {
        s->SetText(LangLocalizer::Loc("ingame.blowing"));
        s->SetColor(kCyan);
    }
    if (engine::Text* n = playerName.Get()) {
        n->SetText(enemy.PlayerName);
        n->SetColor(engine::Color::White());
    }
    if (engine::Text* m = meter.Get())
        m->SetText(Meters(distance));
}

void IngamePraisePopup::StepDisplayTime() {
    if (!gameObject().activeSelf())
        return;
    const float step = engine::Time::DeltaTime();
    if (defeatingOverrideTimer > 0) {
        defeatingOverrideTimer -= step;
        return;
    }
    blowMeterTimer -= step;
    if (blowMeterTimer <= 0) {
        blowMeterTimer = std::numeric_limits<float>::max();
        SlideOut();
        // The banner goes inactive with the slide-out, so the wait runs as a tween on real time.
        engine::tween::DelayedCall(
            kForgetFlightSeconds,
            [this] {
                currentBlowingEnemy.Reset();
                maxDistancePerOnce = 0;
            },
            true)
            .SetTarget(gameObject());
    }
}
