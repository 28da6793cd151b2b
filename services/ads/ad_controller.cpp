#include "services/ads/ad_controller.h"

#include "engine/time/time_span.h"
#include "match/flow/setting_manager.h"
#include "match/progress/score_manager.h"

namespace {

using Corvane::Ads::AdManager;
using Error = AdManager::Error;

AdController::ErrorAction Dropping(AdController::Action failure) {
    return [failure = std::move(failure)](Error) {
        if (failure)
            failure();
    };
}

}  // namespace

bool AdController::ShouldShowIntersticialWhenGameEnd() const {
    const auto& settings = SettingManager::Instance();
    if (settings.NoIntersticialWhenNoKnockout() && ScoreManager::Instance().KillPerOneGame() <= 0 &&
        gameTimeSec < settings.IVForKillZeroSec()) {
        return false;
    }
    const auto interval = engine::TimeSpan::FromSeconds(settings.IntersticialSec());
    const auto& ads = AdManager::Instance();
    return ads.GetTimeSpanFromLastInterstitial() >= interval && ads.GetTimeSpanFromLastRewardSuccess() >= interval;
}

void AdController::ShowIntersticialWhenGameEnd(Action action) {
    if (!ShouldShowIntersticialWhenGameEnd()) {
        if (action)
            action();
        return;
    }
    ShowInterstitial("ad_of_continue", std::move(action));
}

void AdController::ShowIntersticialWhenHalftime(Action action) {
    const auto interval = engine::TimeSpan::FromSeconds(SettingManager::Instance().IntersticialSec());
    if (AdManager::Instance().GetTimeSpanFromLastInterstitial() < interval) {
        if (action)
            action();
        return;
    }
    ShowInterstitial("ad_of_halftime", std::move(action));
}

void AdController::ShowInterstisialWhenCancelRewardInRoulette(Action action) {
    if (ShowReward) {
        if (action)
            action();
        return;
    }
    ShowInterstitial("ad_of_cancel_reward_roulette", std::move(action));
}

void AdController::ShowInterstitial(const std::string& key, Action action) {
    // Exactly one of the two runs, and the error is of no interest to the continuation.
    AdManager::Instance().ShowInterstitialWithKey(key, action, [action](Error) {
        if (action)
            action();
    });
}

void AdController::ShowRewarded(const std::string& rewardKey, const std::string& interstitialKey, Marks marks,
                                Action success, ErrorAction failure) {
    engine::Ref<AdController> self(this);
    auto succeed = [self, success = std::move(success)](bool viaInterstitial, Marks marks) {
        if (self && (marks == Marks::Both || (marks == Marks::InterstitialOnly && viaInterstitial))) {
            self->ShowReward = true;
        }
        if (success)
            success();
    };
    auto fail = [failure = std::move(failure)](Error error) {
        if (failure)
            failure(error);
    };
    auto& ads = AdManager::Instance();
    if (!interstitialKey.empty() && SettingManager::Instance().EnableRewardInterstitial()) {
        ads.ShowInterstitialWithKey(
            interstitialKey, [succeed, marks] { succeed(true, marks); }, fail);
        return;
    }
    ads.ShowRewardBasedVideoWithKey(
        rewardKey, [succeed, marks](const Corvane::Ads::AdReward&) { succeed(false, marks); }, fail);
}

void AdController::ShowRewardWhenGetExtendLife(Action success, Action failure) {
    ShowRewarded("extend_life", "extend_life", Marks::Both, std::move(success), Dropping(std::move(failure)));
}

void AdController::ShowRewardBeforeSpineRoulette(Action success, Action failure) {
    ShowRewarded("spin_roulette", "spin_roulette", Marks::Both, std::move(success), Dropping(std::move(failure)));
}

void AdController::ShowRewardWhenDoubleExp(Action success, Action failure) {
    ShowRewarded("double_exp", "", Marks::Both, std::move(success), Dropping(std::move(failure)));
}

void AdController::ShowRewardWhenRestartTournament(Action success, Action failure) {
    ShowRewarded("restart_tournament", "restart_lifesaver", Marks::InterstitialOnly, std::move(success),
                 Dropping(std::move(failure)));
}

void AdController::ShowRewardBeforeGetLifeSaverWhenResult(Action success, Action failure) {
    ShowRewarded("restart_lifesaver", "restart_lifesaver", Marks::InterstitialOnly, std::move(success),
                 Dropping(std::move(failure)));
}

void AdController::ShowRewardWhenInstantLifeSaver(Action success, Action failure) {
    ShowRewarded("instant_lifesaver", "instant_lifesaver", Marks::InterstitialOnly, std::move(success),
                 Dropping(std::move(failure)));
}

void AdController::ShowRewardWhenBiggerAtHalftime(Action success, Action failure) {
    ShowRewarded("bigger_halftime", "", Marks::Never, std::move(success), Dropping(std::move(failure)));
}

void AdController::ShowRewardWhenBiggerAtTitle(Action success, Action failure) {
    ShowRewarded("bigger_title", "", Marks::Never, std::move(success), Dropping(std::move(failure)));
}

void AdController::ShowRewardGetCoin(Action success, ErrorAction failure) {
    ShowRewarded("get_coin", "get_coin", Marks::Both, std::move(success), std::move(failure));
}

void AdController::ShowRewardGetResultGaugeSkin(Action success, ErrorAction failure) {
    ShowRewarded("get_coin", "get_coin", Marks::Both, std::move(success), std::move(failure));
}

void AdController::ShowRewardSkipMission(Action success, ErrorAction failure) {
    ShowRewarded("skip_mission", "skip_mission", Marks::Both, std::move(success), std::move(failure));
}

void AdController::ShowRewardGetLottery(Action success, ErrorAction failure) {
    ShowRewarded("get_lottery", "get_lottery", Marks::Both, std::move(success), std::move(failure));
}

bool AdController::IsRewardBasedVideoLoaded() const {
    return AdManager::Instance().IsRewardBasedVideoLoaded();
}
