#pragma once

#include <string>

// One kind of daily mission, as authored: what to repeat, up to which target, and the experience it pays once.
struct MissionObject {
    // What feeds a mission's progress. The numbers are stored, so they never change.
    enum class MissionType {
        PlayGames = 0,
        KillPlayer = 1,
        HitSnowBallPlayer = 2,
        FirstPlace = 3,
        LargeSnowBall = 4,
        OnePlayKillPlayer = 5,
        RunLength = 6,
        FirstPlaceBronze = 7,
        SkinGet = 8,
        RouletSpin = 9,
        PlayLifeSaver = 10,
    };

    MissionType missionType = MissionType::PlayGames;
    // Text key of the description; its text takes the target as {0}.
    std::string descriptionKey;
    int targetValue = 1;
    // Experience paid on completion.
    int rewardScore = 0;
};
