/*
 * Turns game events into progress for one mission, with a different rule for each mission kind.
 * SetValue changes the progress, and CheckComplete compares it with the target in a separate step.
 */
#include "progression/missions/mission.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "match/flow/lang_localizer.h"

namespace {

using Type = MissionObject::MissionType;

// Sums stay within int: a damaged stored total must not overflow the progress.
int SaturatingAdd(int a, int64_t b) {
    // The sum is formed in 64 bits before clamping, since an int sum could overflow first.
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT_MIN, INT_MAX));
}

}  // namespace

void Mission::SetValue(int v) {
    if (!missionObject) {
        return;
    }
    switch (missionObject->missionType) {
        case Type::FirstPlace:
            if (v == 1) {
                value = SaturatingAdd(value, 1);
            }
            break;
        case Type::LargeSnowBall:
            // The reported size replaces the progress instead of adding to it.
            value = v;
            break;
        case Type::RunLength:
            // The event carries a running total, so only the growth counts: with 1200 seen before,
            // a report of 1250 adds 50.
            value = SaturatingAdd(value, static_cast<int64_t>(v) - beforeValue);
            beforeValue = v;
            break;
        case Type::FirstPlaceBronze:
            if (v >= 1 && v <= 3) {
                value = SaturatingAdd(value, 1);
            }
            break;
        case Type::SkinGet:
        case Type::RouletSpin:
        case Type::PlayLifeSaver:
            // Each event counts once, whatever number it carries.
            value = SaturatingAdd(value, 1);
            break;
        case Type::PlayGames:
        case Type::KillPlayer:
        case Type::HitSnowBallPlayer:
        case Type::OnePlayKillPlayer:
            value = SaturatingAdd(value, v);
            break;
    }
}

void Mission::CheckComplete() {
    isComplete = missionObject && value >= missionObject->targetValue;
}

std::string Mission::GetDescription() const {
    if (!missionObject) {
        return "";
    }
    return LangLocalizer::Loc(missionObject->descriptionKey, std::to_string(missionObject->targetValue));
}
