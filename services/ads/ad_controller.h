#pragma once

#include <functional>
#include <string>

#include "framework/core/singleton_behaviour.h"
#include "services/ads/ad_manager.h"

// The game's named ad placements: one operation per place where an ad is offered or imposed. A rewarded placement
// ends in exactly one of its success and failure actions; an interstitial placement runs its one continuation once,
// whether the ad closed, failed or was paced out. The game-end and half-time interstitials are paced here by the
// game's tuning values, not by show conditions.
class AdController : public SingletonBehaviour<AdController> {
  public:
    using Action = std::function<void()>;
    using ErrorAction = std::function<void(Corvane::Ads::AdManager::Error)>;

    // Set when a rewarded placement that says so succeeds; never cleared during the run.
    bool ShowReward = false;

    // Length of the match that just ended, in whole seconds; the score keeper sets it.
    int GameTimeSec() const { return gameTimeSec; }
    void SetGameTimeSec(int seconds) { gameTimeSec = seconds; }

    void ShowIntersticialWhenGameEnd(Action action);
    void ShowIntersticialWhenHalftime(Action action);
    void ShowInterstisialWhenCancelRewardInRoulette(Action action);
    bool ShouldShowIntersticialWhenGameEnd() const;

    void ShowRewardWhenGetExtendLife(Action success, Action failure);
    void ShowRewardBeforeSpineRoulette(Action success, Action failure);
    void ShowRewardWhenDoubleExp(Action success, Action failure);
    void ShowRewardWhenRestartTournament(Action success, Action failure);
    void ShowRewardBeforeGetLifeSaverWhenResult(Action success, Action failure);
    void ShowRewardWhenInstantLifeSaver(Action success, Action failure);
    void ShowRewardWhenBiggerAtHalftime(Action success, Action failure);
    void ShowRewardWhenBiggerAtTitle(Action success, Action failure);
    void ShowRewardGetCoin(Action success, ErrorAction failure);
    void ShowRewardGetResultGaugeSkin(Action success, ErrorAction failure);
    void ShowRewardSkipMission(Action success, ErrorAction failure);
    void ShowRewardGetLottery(Action success, ErrorAction failure);

    // Whether a rewarded ad is ready now (the revive offer asks).
    bool IsRewardBasedVideoLoaded() const;

  private:
    // Which of the placement's two paths sets ShowReward on success.
    enum class Marks { Both, InterstitialOnly, Never };

    void ShowInterstitial(const std::string& key, Action action);
    // The rewarded placement `rewardKey`, or, with the interstitial variant switched on and a key for it, the
    // interstitial `interstitialKey`.
    void ShowRewarded(const std::string& rewardKey, const std::string& interstitialKey, Marks marks, Action success,
                      ErrorAction failure);

    int gameTimeSec = 0;
};
