#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/routine/routine.h"

namespace Corvane {

// Runs an action later as a routine hosted by a component: after frames or seconds, at the end of the frame, after
// a physics step, when a flag holds, repeatedly, or every frame for a while. Each starter returns the started
// routine, or an empty handle when nothing was started (a missing action, or work that was done at once).
// The routine stops, without its remaining actions, when its host is disabled or destroyed.
namespace BehaviourExtensions {

using Action = std::function<void()>;
using CountAction = std::function<void(int)>;
using ElapsedAction = std::function<void(float)>;
using CycleAction = std::function<void(int, float)>;
using Flag = std::function<bool()>;
using FlagAction = std::function<void(bool)>;
using engine::Component;
using engine::Routine;
using engine::RoutineHandle;

RoutineHandle DoOnNextFrame(Component& host, Action action);
RoutineHandle DoOnEndOfFrame(Component& host, Action action);
RoutineHandle DoOnNextPhysicsStep(Component& host, Action action);
RoutineHandle DoAfterFrames(Component& host, int frames, Action action);
RoutineHandle DoAfterSeconds(Component& host, float seconds, Action action);
RoutineHandle DoAfterSecondsOnEndOfFrame(Component& host, float seconds, Action action);
RoutineHandle DoAfterSecondsOnPhysicsStep(Component& host, float seconds, Action action);
RoutineHandle DoAfterSecondsRealtime(Component& host, float seconds, Action action);
RoutineHandle DoRepeatedly(Component& host, float interval, CountAction action);
RoutineHandle DoRepeatedly(Component& host, float interval, bool immediate, CountAction action);
RoutineHandle DoRepeatedly(Component& host, float interval, bool immediate, int times, CountAction action);
RoutineHandle DoOnEveryUpdate(Component& host, ElapsedAction update);
RoutineHandle DoOnEveryUpdate(Component& host, float seconds, ElapsedAction update, Action finish);
RoutineHandle DoOnEveryEndOfFrame(Component& host, ElapsedAction update);
RoutineHandle DoOnEveryEndOfFrame(Component& host, float seconds, ElapsedAction update, Action finish);
RoutineHandle DoOnEveryPhysicsStep(Component& host, ElapsedAction update);
RoutineHandle DoOnEveryPhysicsStep(Component& host, float seconds, ElapsedAction update, Action finish);
RoutineHandle DoRepeatedlyOnUpdateInSeconds(Component& host, float seconds, CycleAction update, CountAction finish);
RoutineHandle DoAfterFlagActivated(Component& host, Flag flag, Action activated);
RoutineHandle DoAfterFlagActivated(Component& host, Flag flag, FlagAction activated, float timeout);

// The same, built but not started, for callers that start or chain them themselves.
Routine DoOnNextFrameRoutine(Action action);
Routine DoOnEndOfFrameRoutine(Action action);
Routine DoOnNextPhysicsStepRoutine(Action action);
Routine DoAfterFramesRoutine(int frames, Action action);
Routine DoAfterSecondsRoutine(float seconds, Action action);
Routine DoAfterSecondsOnEndOfFrameRoutine(float seconds, Action action);
Routine DoAfterSecondsOnPhysicsStepRoutine(float seconds, Action action);
Routine DoAfterSecondsRealtimeRoutine(float seconds, Action action);
Routine DoRepeatedlyRoutine(float interval, bool immediate, int times, CountAction action);
Routine DoOnEveryUpdateRoutine(ElapsedAction update);
Routine DoOnEveryUpdateRoutine(float seconds, ElapsedAction update, Action finish);
Routine DoOnEveryEndOfFrameRoutine(ElapsedAction update);
Routine DoOnEveryEndOfFrameRoutine(float seconds, ElapsedAction update, Action finish);
Routine DoOnEveryPhysicsStepRoutine(ElapsedAction update);
Routine DoOnEveryPhysicsStepRoutine(float seconds, ElapsedAction update, Action finish);
Routine DoRepeatedlyOnUpdateInSecondsRoutine(float seconds, CycleAction update, CountAction finish);
Routine DoAfterFlagActivatedRoutine(Flag flag, Action activated);
Routine DoAfterFlagActivatedRoutine(Flag flag, FlagAction activated, float timeout);

}  // namespace BehaviourExtensions
}  // namespace Corvane
