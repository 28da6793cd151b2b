#include "framework/core/application_status_detector.h"

namespace Corvane {
namespace {

// How often the orientation watch looks, in game time.
constexpr float kOrientationPollSeconds = 0.1f;

bool IsIndefinite(engine::DeviceOrientation o) {
    return o == engine::DeviceOrientation::Unknown || o == engine::DeviceOrientation::FaceUp ||
           o == engine::DeviceOrientation::FaceDown;
}

}  // namespace

bool ApplicationStatusDetector::IsOrientationRotatable() {
    const auto& p = engine::Platform::Values();
    int enabled = (p.autorotatePortrait ? 1 : 0) + (p.autorotatePortraitUpsideDown ? 1 : 0) +
                  (p.autorotateLandscapeLeft ? 1 : 0) + (p.autorotateLandscapeRight ? 1 : 0);
    return enabled > 1;
}

bool ApplicationStatusDetector::HasNetworkConnection() {
    return engine::Platform::Values().reachability != engine::NetworkReachability::NotReachable;
}

void ApplicationStatusDetector::AwakeValidly() {
    KeepAcrossScenes();
    if (IsOrientationRotatable()) {
        DetectOrientationChange();
    }
}

engine::RoutineHandle ApplicationStatusDetector::DetectOrientationChange() { return StartCoroutine(WatchOrientation()); }

engine::Routine ApplicationStatusDetector::WatchOrientation() {
    engine::DeviceOrientation remembered = engine::Platform::Values().deviceOrientation;
    for (;;) {
        co_await engine::Seconds{kOrientationPollSeconds};
        engine::DeviceOrientation now = engine::Platform::Values().deviceOrientation;
        if (IsIndefinite(now)) {
            continue;
        }
        if (IsIndefinite(remembered)) {
            // Started face up (or unknown): the first definite orientation becomes the one to compare with.
            remembered = now;
            continue;
        }
        if (now != remembered) {
            remembered = now;
            OnChangeOrientation.Invoke(now);
        }
    }
}

void ApplicationStatusDetector::OnApplicationPause(bool paused) {
    if (paused) {
        if (isSuspended) {
            return;
        }
        isSuspended = true;
        suspendedDateTime = engine::Clock::Now();
        OnSuspend.Invoke();
    } else {
        if (!isSuspended) {
            return;
        }
        isSuspended = false;
        OnResume.Invoke(engine::Clock::Now() - suspendedDateTime);
    }
}

void ApplicationStatusDetector::OnApplicationQuit() { OnQuit.Invoke(); }

}  // namespace Corvane
