#pragma once

#include <string>

#include "services/analytics/event_key.h"

// The game's own analytics events, each sent through the analytics manager.
class SnowballEventManager {
public:
    using Text = std::string;
    using GameResultKey = Corvane::Analytics::EventKey<int32_t, int32_t, int32_t, float, int32_t, float, int32_t>;
    using PlayerStatusKey = Corvane::Analytics::EventKey<int32_t, int32_t, int32_t, float>;

    static const GameResultKey& EventKeyGameResult();
    static const Corvane::Analytics::EventKey<>& EventKeyFirstPlace();
    static const Corvane::Analytics::EventKey<>& EventKeyInThirdPlace();
    static const PlayerStatusKey& EventKeyPlayerStatus();
    static const Corvane::Analytics::EventKey<Text>& EventKeyCollectName();
    static const Corvane::Analytics::EventKey<int32_t>& EventKeyStartTournament();
    static const Corvane::Analytics::EventKey<int32_t, bool>& EventKeyEndTournament();
    static const Corvane::Analytics::EventKey<Text>& EventKeyChangeSkin();

    // "game_result", then "is_first_place" for a win and "is_in_third_place" for a place within the top three.
    static void SendEventGameResult(int playCount, int sec, int kill, int order, int rank, float victoryRate,
                                    int timeOfOnePlay);
    static void SendEventPlayerStatus(int playCount, int exp, int rank, float victoryRate);
    static void SendEventCollectPlayerName(const std::string& name);
    static void SendEventStartTournament(int round);
    static void SendEventEndTournament(int round, bool isVictory);
    static void SendEventChangeSkin(const std::string& skinName);
};
