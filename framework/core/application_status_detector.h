#pragma once

#include "engine/core/event.h"
#include "engine/platform/platform.h"
#include "engine/routine/routine.h"
#include "engine/time/date_time.h"
#include "framework/core/singleton_behaviour.h"

namespace Corvane {

// Turns the application's pause, resume and quit and the device's orientation into events, and hosts the delayed
// work of services that have no component of their own. It lives for the whole run.
class ApplicationStatusDetector : public SingletonBehaviour<ApplicationStatusDetector> {
public:
    using ResumeEvent = engine::Event<engine::TimeSpan>;
    using ChangeOrientaionEvent = engine::Event<engine::DeviceOrientation>;

    engine::Event<> OnSuspend;
    ResumeEvent OnResume;  // carries how long the application was suspended
    engine::Event<> OnQuit;
    ChangeOrientaionEvent OnChangeOrientation;

    // More than one of the four screen orientations turns automatically.
    static bool IsOrientationRotatable();
    static bool HasNetworkConnection();

    // Starts the orientation watch; the detector starts it itself when it wakes and rotation is possible.
    engine::RoutineHandle DetectOrientationChange();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    bool IsSuspended() const { return isSuspended; }

protected:
    void AwakeValidly() override;

private:
    engine::Routine WatchOrientation();

    engine::DateTime suspendedDateTime;
    bool isSuspended = false;
};

}  // namespace Corvane
