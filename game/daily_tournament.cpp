#include "game/daily_tournament.h"

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "progression/skins/skin_data.h"
#include "progression/tournament/tournament_manager.h"

namespace {

// The prize skins of the catalogue, first given first; each has its own unlock row in the achievement table.
constexpr const char* kPrizeSkins[] = {"Skins/tournament1_santa", "Skins/tournament2_bear"};

}  // namespace

void BuildTournamentManager() {
    auto& object = engine::GameObject::Create("TournamentManager");
    auto& manager = object.AddComponent<TournamentManager>();
    for (const char* path : kPrizeSkins) {
        if (auto skin = SkinData::Load(path)) {
            manager.SpecialRewards.push_back(std::move(skin));
        } else {
            engine::Log::Error(std::string("The tournament prize skin ") + path + " is missing");
        }
    }
}
