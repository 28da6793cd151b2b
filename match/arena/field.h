#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"

// One arena stage: its floor parts, its spawn points and how its parts touch. During a match it either shrinks
// evenly or, when it breaks, drops one floor part at a time while the intact parts stay connected.
class Field : public engine::Component {
  public:
    // Logged when no floor part can go without cutting the intact floor in two.
    static constexpr const char* NoPartToBreakLog = "yavai";
    // The break sequence: the part sinks this much (metres) as it starts, blinks, then falls to FallenHeight.
    static constexpr float BreakStartDrop = 0.01f;
    static constexpr float BlinkSeconds = 0.6f;
    static constexpr float LastBlinkSeconds = 0.2f;
    static constexpr float LastBlinkShare = 0.7f;  // of the way from white to the warning colour
    static constexpr float FallSeconds = 4.0f;
    static constexpr float FallenHeight = -20.0f;  // world metres
    // The stage stops shrinking below this x scale (HalfShrinkLimit in the second mission mode's first match).
    static constexpr float ShrinkLimit = 0.25f;
    static constexpr float HalfShrinkLimit = 0.5f;

    // Authored.
    engine::Ref<engine::Transform> SpawnPointParent;
    engine::Ref<engine::Transform> BreakablePartParent;
    // Per floor part, in part order: the indices of the parts it touches, comma-separated ("1,3").
    std::vector<std::string> connectionSource;
    bool isBreak = true;

    // Filled by Init and the break.
    std::vector<engine::Ref<engine::Transform>> BreakableParts;
    std::vector<std::vector<int>> connections;
    std::vector<bool> checkList;                  // which parts have started to break
    std::vector<engine::RoutineHandle> routines;  // the running break sequence of each part
    float timer = 0;                              // seconds this stage has been breaking in this match
    float breakPerTime = 0;                       // seconds between two breaks
    int currentIndex = 0;                         // break intervals already handled

    bool IsBreak() const { return isBreak; }
    // The children of SpawnPointParent, collected on first use.
    const std::vector<engine::Ref<engine::Transform>>& SpawnPoints();

    // Once when the arena starts: collects the floor parts and reads the connection texts.
    void Init();
    // Back to full size and intact, for a new match.
    void Reset();
    // One frame of shrinking.
    void UpdateStatus();
    // One frame of breaking: starts at most one part's break sequence.
    void UpdateStatusForBreak();

    // A part not yet marked whose removal leaves every other unmarked part reachable from the rest, tried from a
    // random start; -1 when there is none.
    static int selectRandomIndex(const std::vector<bool>& checkList, const std::vector<std::vector<int>>& connections);
    // "1,3" as {1, 3}; pieces that are not integers are left out.
    static std::vector<int> ParseConnection(const std::string& text);

  private:
    engine::Routine BreakSequence(int index);
    void StopBreaking();

    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    bool spawnPointsCollected = false;
};
