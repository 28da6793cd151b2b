#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "progression/missions/mission_object.h"

// One daily mission slot: the mission it holds, its progress and whether it has been found complete.
class Mission : public engine::Component {
  public:
    std::shared_ptr<const MissionObject> missionObject;
    // The stored object index of the mission (its position in the list that served it).
    int key = -1;
    int value = 0;
    // The stored date text of the day the slot got its mission.
    std::string dayTimer;
    bool isComplete = false;
    // The lifetime run total (whole metres) last seen by a run-length mission.
    int beforeValue = 0;

    bool IsComplete() const { return isComplete; }

    // One progress event for the mission's kind; never completes the mission by itself.
    void SetValue(int v);
    // Completion is decided only here: progress at or past the target.
    void CheckComplete();
    std::string GetDescription() const;
};
