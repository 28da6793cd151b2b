/*
 * Builds the mission manager's object and fills it with the authored missions: a general pool and
 * separate lists for the first three days. Each mission is an immutable shared record, while the
 * slots that hold the current ones are components on child objects. The lists carry only targets,
 * rewards and text keys; no mission is chosen or started here.
 */
#include "game/daily_missions.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "progression/missions/mission_manager.h"

namespace {

using Type = MissionObject::MissionType;

// The braces fill MissionObject by position, so the argument order here must match the order of
// its fields.
std::shared_ptr<const MissionObject> Make(Type type, const char* descriptionKey, int target, int reward) {
    return std::make_shared<const MissionObject>(MissionObject{type, descriptionKey, target, reward});
}

// Rewards are experience; a first rank step costs about 100, so a day's three missions are worth a step or two.
constexpr int kSmallReward = 60;
constexpr int kMediumReward = 100;
constexpr int kLargeReward = 150;

}  // namespace

void BuildMissionManager() {
    auto& object = engine::GameObject::Create("MissionManager");
    auto& manager = object.AddComponent<MissionManager>();
    // The pool must stay larger than the number of slots, so that a draw can find a mission that
    // none of them holds.
    manager._missionObjectList = {
        Make(Type::PlayGames, "mission.play", 5, kMediumReward),
        Make(Type::FirstPlaceBronze, "mission.winN", 3, kLargeReward),
        Make(Type::SkinGet, "mission.get.skin", 1, kLargeReward),
        Make(Type::RouletSpin, "mission.roulette", 2, kMediumReward),
        Make(Type::PlayLifeSaver, "mission.revive", 2, kMediumReward),
        Make(Type::FirstPlace, "skin.firstplaceNtimes", 2, kLargeReward),
        Make(Type::KillPlayer, "skin.killtotalN", 10, kMediumReward),
        Make(Type::RunLength, "skin.runNm", 500, kMediumReward),
        Make(Type::LargeSnowBall, "skin.snowballNtimesbigger", 3, kLargeReward),
    };
    // Order matters: slot i starts with entry i of this list. The three rewards add up to 180,
    // nearly two first rank steps.
    manager._missionObjectDay1 = {
        Make(Type::PlayGames, "mission.play", 2, kSmallReward),
        Make(Type::FirstPlaceBronze, "mission.winN", 1, kSmallReward),
        Make(Type::KillPlayer, "skin.killtotalN", 3, kSmallReward),
    };
    // One entry more than there are slots, so the win mission has to stay last, after the three
    // ordinary ones.
    manager._missionObjectDay2 = {
        Make(Type::PlayGames, "mission.play", 3, kMediumReward),
        Make(Type::FirstPlaceBronze, "mission.winN", 2, kMediumReward),
        Make(Type::RunLength, "skin.runNm", 200, kMediumReward),
        // For a player of the higher ranks the day's last mission asks for a win.
        Make(Type::FirstPlace, "skin.firstplaceNtimes", 1, kLargeReward),
    };
    manager._missionObjectDay3 = {
        Make(Type::PlayGames, "mission.play", 5, kMediumReward),
        Make(Type::KillPlayer, "skin.killtotalN", 5, kMediumReward),
        Make(Type::LargeSnowBall, "skin.snowballNtimesbigger", 3, kLargeReward),
    };
    // The slots become children Mission0, Mission1 and so on, and the manager keeps each one under
    // the same index.
    for (int i = 0; i < MissionManager::SlotCount; ++i) {
        auto& slot = engine::GameObject::Create("Mission" + std::to_string(i), &object.transform());
        manager._missionList[static_cast<size_t>(i)] = &slot.AddComponent<Mission>();
    }
}
