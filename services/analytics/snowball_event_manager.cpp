#include "services/analytics/snowball_event_manager.h"

#include "services/analytics/analytics_manager.h"

using Corvane::Analytics::AnalyticsManager;
using Corvane::Analytics::EventKey;

namespace {

// Built together, in this order, on the first use of any of them.
struct Keys {
    SnowballEventManager::GameResultKey gameResult{"game_result", "play_count", "sec",          "kill",
                                                   "order",       "rank",       "victory_rate", "time_of_one_play"};
    EventKey<> firstPlace{"is_first_place"};
    EventKey<> inThirdPlace{"is_in_third_place"};
    SnowballEventManager::PlayerStatusKey playerStatus{"player_status", "play_count", "exp", "rank", "victory_rate"};
    EventKey<std::string> collectName{"name_collection", "player_name"};
    EventKey<int32_t> startTournament{"tournament_start", "round"};
    EventKey<int32_t, bool> endTournament{"tournament_end", "round", "victory"};
    EventKey<std::string> changeSkin{"change_skin", "name"};
};

const Keys& TheKeys() {
    static const Keys keys;
    return keys;
}

}  // namespace

const SnowballEventManager::GameResultKey& SnowballEventManager::EventKeyGameResult() { return TheKeys().gameResult; }
const EventKey<>& SnowballEventManager::EventKeyFirstPlace() { return TheKeys().firstPlace; }
const EventKey<>& SnowballEventManager::EventKeyInThirdPlace() { return TheKeys().inThirdPlace; }
const SnowballEventManager::PlayerStatusKey& SnowballEventManager::EventKeyPlayerStatus() { return TheKeys().playerStatus; }
const EventKey<std::string>& SnowballEventManager::EventKeyCollectName() { return TheKeys().collectName; }
const EventKey<int32_t>& SnowballEventManager::EventKeyStartTournament() { return TheKeys().startTournament; }
const EventKey<int32_t, bool>& SnowballEventManager::EventKeyEndTournament() { return TheKeys().endTournament; }
const EventKey<std::string>& SnowballEventManager::EventKeyChangeSkin() { return TheKeys().changeSkin; }

void SnowballEventManager::SendEventGameResult(int playCount, int sec, int kill, int order, int rank, float victoryRate,
                                               int timeOfOnePlay) {
    auto& manager = AnalyticsManager::Instance();
    manager.SendEvent(EventKeyGameResult(), playCount, sec, kill, static_cast<float>(order), rank, victoryRate,
                      timeOfOnePlay);
    if (order == 1) {
        manager.SendEvent(EventKeyFirstPlace());
    }
    if (order <= 3) {
        manager.SendEvent(EventKeyInThirdPlace());
    }
}

void SnowballEventManager::SendEventPlayerStatus(int playCount, int exp, int rank, float victoryRate) {
    AnalyticsManager::Instance().SendEvent(EventKeyPlayerStatus(), playCount, exp, rank, victoryRate);
}

void SnowballEventManager::SendEventCollectPlayerName(const std::string& name) {
    AnalyticsManager::Instance().SendEvent(EventKeyCollectName(), name);
}

void SnowballEventManager::SendEventStartTournament(int round) {
    AnalyticsManager::Instance().SendEvent(EventKeyStartTournament(), round);
}

void SnowballEventManager::SendEventEndTournament(int round, bool isVictory) {
    AnalyticsManager::Instance().SendEvent(EventKeyEndTournament(), round, isVictory);
}

void SnowballEventManager::SendEventChangeSkin(const std::string& skinName) {
    AnalyticsManager::Instance().SendEvent(EventKeyChangeSkin(), skinName);
}
