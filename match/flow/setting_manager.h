#pragma once

#include <tuple>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "engine/rx/reactive_property.h"
#include "framework/core/singleton_behaviour.h"
#include "framework/remote_config/remote_config_binding_factory.h"

namespace Corvane::Storages {
class KeyValueStore;
}

// The game's tuning values and the player's settings. The tuning values are fields bound to remote-configuration
// keys with code defaults (a fetched configuration replaces them once activated) plus a few fixed in code; features
// read them from the singleton whenever they need one, so a fetched value counts from the next read. The player's
// settings and the current match length are observable; vibration, sound and the battery saver are kept in the
// store "SnowballSetting", the language in the text table's preference. At start-up it waits for the outcome of
// the remote-configuration fetch and then leaves Init for Title, the only way out of Init.
class SettingManager : public SingletonBehaviour<SettingManager>,
                       public Corvane::RemoteConfig::RemoteConfigurable<SettingManager> {
public:
    static constexpr const char* StoreName = "SnowballSetting";
    struct Keys {
        static constexpr const char* vibration = "vibration";
        static constexpr const char* sound = "sound";
        static constexpr const char* batterySaver = "batterysaver";
    };

    // Frame rates, and the share of the wake-up resolution, with the battery saver off and on.
    static constexpr int FrameRateNormal = 60;
    static constexpr int FrameRateBatterySaver = 30;
    static constexpr int BatterySaverResolutionDivisor = 2;
    // Game time between asking for the fetched values to be applied and laying the screens out for them.
    static constexpr float ActivationWaitSeconds = 0.1f;

    // The player's settings and the match length, in seconds.
    engine::rx::ReactiveProperty<bool> RPEnableVibration{true};
    engine::rx::ReactiveProperty<bool> RPEnableSound{false};
    engine::rx::ReactiveProperty<bool> RPEnableBatterySaver{false};
    // A platform language code (10 English, 22 Japanese, 40 Simplified Chinese).
    engine::rx::ReactiveProperty<int> RPLanguageSetting{0};
    engine::rx::ReactiveProperty<int> RPTimeSetting{0};

    // Authored on the scene object: objects shown only with the battery saver off, and only with it on.
    std::vector<engine::Ref<engine::GameObject>> offWhenBatterySaverON;
    std::vector<engine::Ref<engine::GameObject>> offWhenBatterySaverOFF;

    // Bound tuning values that the scene object may also author in place of the code defaults.
    bool enableSnowballBounce = false;
    bool enableBreakField = true;

    // The tuning values, read-only.
    bool EnableSnowballBounce() const { return enableSnowballBounce; }
    bool EnableBreakField() const { return enableBreakField; }
    bool EnablePrevLifeSaverReward() const { return enablePrevLifeSaverReward; }
    bool EnableCollectName() const { return enableCollectName; }
    bool EnableMatchingUI() const { return enableMatchingUI; }
    bool EnableKillCameraResult() const { return enableKillCameraResult; }
    float IntersticialSec() const { return static_cast<float>(intersticialSec); }
    int PlayCountForFistRating() const { return playCountForFistRating; }
    bool EnableCrossPlatform() const { return enableCrossPlatform; }
    bool EnableInGamePraise() const { return enableInGamePraise; }
    bool EnableSontakuAI() const { return enableSontakuAI; }
    int VictoryRateDilutionCount() const { return victoryRateDilutionCount; }
    bool EnableIndividualDifficulty() const { return enableIndividualDifficulty; }
    float EnemysMoveSensitivityWhenPlayerLose() const { return enemysMoveSensitivityWhenPlayerLose; }
    float EnemysMoveSensitivityWhenPlayerWin() const { return enemysMoveSensitivityWhenPlayerWin; }
    float PlayersBlowPowerRateWhenPlayerLose() const { return playersBlowPowerRateWhenPlayerLose; }
    float PlayersBlowPowerRateWhenPlayerWin() const { return playersBlowPowerRateWhenPlayerWin; }
    float EnemysBlowPowerRateWhenPlayerLose() const { return enemysBlowPowerRateWhenPlayerLose; }
    float EnemysBlowPowerRateWhenPlayerWin() const { return enemysBlowPowerRateWhenPlayerWin; }
    float AttackPlayerAiMagnification() const { return attackPlayerAiMagnification; }
    bool GuardWallForBeginner() const { return guardWallForBeginner; }
    bool NoIntersticialWhenNoKnockout() const { return noIntersticialWhenNoKnockout; }
    int PlayCountToShowDetailedTutorial() const { return playCountToShowDetailedTutorial; }
    float TimeToDisplayTutorialCloseButton() const { return timeToDisplayTutorialCloseButton; }
    bool EnableKnockoutEffect() const { return enableKnockoutEffect; }
    bool EnableSmallNumberAtFirst() const { return enableSmallNumberAtFirst; }
    int NumberOfPeopleAtFirst() const { return numberOfPeopleAtFirst; }
    bool ConfirmedResultReward() const { return confirmedResultReward; }
    float ResultRewardFrequency() const { return resultRewardFrequency; }
    int OrderOfViewingRewardWithinThis() const { return orderOfViewingRewardWithinThis; }
    bool EnablePresentLifeSaverWhenLowOrder() const { return enablePresentLifeSaverWhenLowOrder; }
    bool CorrectHighestPositionName() const { return correctHighestPositionName; }
    bool ChangeBlowingText() const { return changeBlowingText; }
    bool FormatRanksRomanNumbers() const { return formatRanksRomanNumbers; }
    bool GreyOutCompletedAchievements() const { return greyOutCompletedAchievements; }
    bool ShowLockedSkins() const { return showLockedSkins; }
    int PostgameAdButtonTextVariation() const { return postgameAdButtonTextVariation; }
    bool HidePostgameAdButtonMiniRoulette() const { return hidePostgameAdButtonMiniRoulette; }
    bool DisablePostgameAdRoulette() const { return disablePostgameAdRoulette; }
    bool EnableReviveAdReward() const { return enableReviveAdReward; }
    bool DarkenBackgroundReviveAd() const { return darkenBackgroundReviveAd; }
    int TimeOfOnePlayNew() const { return timeOfOnePlayNew; }
    bool EnableTimerNew() const { return enableTimerNew; }
    bool EnableHalftimeNew() const { return enableHalftimeNew; }
    bool EnableLevelSetting() const { return enableLevelSetting; }
    bool EnableBattleItem() const { return enableBattleItem; }
    bool EnableIntersticialBeforeHalfTime() const { return enableIntersticialBeforeHalfTime; }
    // The second mission mode; the key "enable_daily_mission" has no effect.
    bool EnableDailyMission() const { return enableDailyMissionSecond; }
    bool EnableResultLottery() const { return enableResultLottery; }
    bool EnableRewardInterstitial() const { return enableRewardInterstitial; }
    int IVForKillZeroSec() const { return ivForKillZeroSec; }
    bool EnableSound() const { return enableSound; }
    bool ShowInterstitialBeforeResult() const { return showInterstitialBeforeResult; }
    bool ShowDialogBeforeInterstitial() const { return showDialogBeforeInterstitial; }
    bool UseDynamicTimeOfOnePlay() const { return useDynamicTimeOfOnePlay; }

    // Values fixed in code.
    bool UseAltSkins() const { return useAltSkins; }
    int SkinRewardCoinBronze() const { return skinRewardCoinBronze; }
    int SkinRewardCoinSilver() const { return skinRewardCoinSilver; }
    int SkinRewardCoinGold() const { return skinRewardCoinGold; }

    // The bound tuning values, in field order, each with its remote-configuration key.
    static auto RemoteConfigValues() {
        using Corvane::RemoteConfig::Bind;
        return std::tuple{
            Bind("enable_snowball_bounce", &SettingManager::enableSnowballBounce),
            Bind("enable_break_field", &SettingManager::enableBreakField),
            Bind("enable_prev_life_saver_reward", &SettingManager::enablePrevLifeSaverReward),
            Bind("enable_collect_name", &SettingManager::enableCollectName),
            Bind("enable_matching_ui", &SettingManager::enableMatchingUI),
            Bind("enable_kill_camera_result", &SettingManager::enableKillCameraResult),
            Bind("intersticial_sec", &SettingManager::intersticialSec),
            Bind("play_count_for_first_rate_dialog", &SettingManager::playCountForFistRating),
            Bind("enable_cross_platform", &SettingManager::enableCrossPlatform),
            Bind("enable_ingame_praise", &SettingManager::enableInGamePraise),
            Bind("enable_sontaku_ai", &SettingManager::enableSontakuAI),
            Bind("victory_rate_dilution_count", &SettingManager::victoryRateDilutionCount),
            Bind("enable_individual_difficulty", &SettingManager::enableIndividualDifficulty),
            Bind("enemys_move_sensitivity_when_player_lose", &SettingManager::enemysMoveSensitivityWhenPlayerLose),
            Bind("enemys_move_sensitivity_when_player_win", &SettingManager::enemysMoveSensitivityWhenPlayerWin),
            Bind("players_blow_power_when_player_lose", &SettingManager::playersBlowPowerRateWhenPlayerLose),
            Bind("players_blow_power_when_player_win", &SettingManager::playersBlowPowerRateWhenPlayerWin),
            Bind("enemys_blow_power_when_player_lose", &SettingManager::enemysBlowPowerRateWhenPlayerLose),
            Bind("enemys_blow_power_when_player_win", &SettingManager::enemysBlowPowerRateWhenPlayerWin),
            Bind("attack_player_ai_magnification", &SettingManager::attackPlayerAiMagnification),
            Bind("guard_wall_for_beginner", &SettingManager::guardWallForBeginner),
            Bind("no_intersticial_when_no_knockout", &SettingManager::noIntersticialWhenNoKnockout),
            Bind("play_count_to_show_detailed_tutorial", &SettingManager::playCountToShowDetailedTutorial),
            Bind("time_to_display_tutorial_close_button", &SettingManager::timeToDisplayTutorialCloseButton),
            Bind("enable_knockout_effect", &SettingManager::enableKnockoutEffect),
            Bind("enable_small_number_at_first", &SettingManager::enableSmallNumberAtFirst),
            Bind("number_of_people_at_fist", &SettingManager::numberOfPeopleAtFirst),
            Bind("confirmed_result_reward", &SettingManager::confirmedResultReward),
            Bind("result_reward_frequency", &SettingManager::resultRewardFrequency),
            Bind("order_of_viewing_reward_within_this", &SettingManager::orderOfViewingRewardWithinThis),
            Bind("enable_present_lifesaver_when_low_order", &SettingManager::enablePresentLifeSaverWhenLowOrder),
            Bind("correct_highest_position_name", &SettingManager::correctHighestPositionName),
            Bind("change_blowing_text", &SettingManager::changeBlowingText),
            Bind("format_ranks_roman_numbers", &SettingManager::formatRanksRomanNumbers),
            Bind("grey_out_completed_achievements", &SettingManager::greyOutCompletedAchievements),
            Bind("show_locked_skins", &SettingManager::showLockedSkins),
            Bind("postgame_ad_button_text_variation", &SettingManager::postgameAdButtonTextVariation),
            Bind("hide_postgame_ad_button_mini_roulette", &SettingManager::hidePostgameAdButtonMiniRoulette),
            Bind("disable_postgame_ad_roulette", &SettingManager::disablePostgameAdRoulette),
            Bind("enable_revive_ad_reward", &SettingManager::enableReviveAdReward),
            Bind("darken_background_revive_ad", &SettingManager::darkenBackgroundReviveAd),
            Bind("time_of_one_play", &SettingManager::timeOfOnePlay),
            Bind("time_of_one_play_new", &SettingManager::timeOfOnePlayNew),
            Bind("enable_timer", &SettingManager::enableTimer),
            Bind("enable_timer_new", &SettingManager::enableTimerNew),
            Bind("enable_halftime", &SettingManager::enableHalftime),
            Bind("enable_halftime_new", &SettingManager::enableHalftimeNew),
            Bind("enable_level_setting", &SettingManager::enableLevelSetting),
            Bind("enable_battle_item", &SettingManager::enableBattleItem),
            Bind("enable_intersticial_before_halftime", &SettingManager::enableIntersticialBeforeHalfTime),
            Bind("enable_daily_mission", &SettingManager::enableDailyMission),
            Bind("enable_daily_mission_second", &SettingManager::enableDailyMissionSecond),
            Bind("enable_result_lottery", &SettingManager::enableResultLottery),
            Bind("enable_reward_interstitial", &SettingManager::enableRewardInterstitial),
            Bind("iv_for_kill_zero_sec", &SettingManager::ivForKillZeroSec),
            Bind("enable_sound", &SettingManager::enableSound),
            Bind("show_iv_before_result", &SettingManager::showInterstitialBeforeResult),
            Bind("show_dialog_before_iv", &SettingManager::showDialogBeforeInterstitial),
            Bind("use_dynamic_time_of_one_play", &SettingManager::useDynamicTimeOfOnePlay)};
    }

    // Asks the analytics service for its installation token, forcing a refresh; the token is kept here and never
    // logged or shown.
    static void LogFirebaseInstanceID();
    // Removes every value of the store "SnowballSetting".
    void DeleteSetting();

    bool IsFetchFinished() const { return finished; }
    bool IsFetchSucceeded() const { return successFetch; }
    bool HasInstallationToken() const { return !FirebaseInstanceID.empty(); }

    void Update() override;
    void OnDestroy() override;

protected:
    void AwakeValidly() override;

private:
    void SubscribeSettings();
    void ApplyBatterySaver(bool on);
    engine::Routine WaitFetch();

    bool enablePrevLifeSaverReward = true;
    bool enableCollectName = true;
    bool enableMatchingUI = false;
    bool enableKillCameraResult = false;
    int intersticialSec = 30;
    int playCountForFistRating = 5;
    bool enableCrossPlatform = true;
    bool enableInGamePraise = true;
    bool enableSontakuAI = false;
    int victoryRateDilutionCount = 6;
    bool enableIndividualDifficulty = true;
    float enemysMoveSensitivityWhenPlayerLose = 0.06f;
    float enemysMoveSensitivityWhenPlayerWin = 0.13f;
    float playersBlowPowerRateWhenPlayerLose = 0.8f;
    float playersBlowPowerRateWhenPlayerWin = 1.2f;
    float enemysBlowPowerRateWhenPlayerLose = 1.2f;
    float enemysBlowPowerRateWhenPlayerWin = 0.8f;
    float attackPlayerAiMagnification = 1.5f;
    bool guardWallForBeginner = true;
    bool noIntersticialWhenNoKnockout = true;
    int playCountToShowDetailedTutorial = 0;
    float timeToDisplayTutorialCloseButton = 3.0f;
    bool enableKnockoutEffect = false;
    bool enableSmallNumberAtFirst = false;
    int numberOfPeopleAtFirst = 4;
    bool confirmedResultReward = true;
    float resultRewardFrequency = 1.0f;
    int orderOfViewingRewardWithinThis = 10;
    bool enablePresentLifeSaverWhenLowOrder = false;
    bool correctHighestPositionName = false;
    bool changeBlowingText = false;
    bool formatRanksRomanNumbers = true;
    bool greyOutCompletedAchievements = false;
    bool showLockedSkins = false;
    int postgameAdButtonTextVariation = 0;
    bool hidePostgameAdButtonMiniRoulette = false;
    bool disablePostgameAdRoulette = false;
    bool enableReviveAdReward = true;
    bool darkenBackgroundReviveAd = false;
    int timeOfOnePlay = 40;
    int timeOfOnePlayNew = 60;
    bool enableTimer = true;
    bool enableTimerNew = true;
    bool enableHalftime = false;
    bool enableHalftimeNew = false;
    bool enableLevelSetting = false;
    bool enableBattleItem = false;
    bool enableIntersticialBeforeHalfTime = false;
    bool enableDailyMission = true;
    bool enableDailyMissionSecond = false;
    bool enableResultLottery = false;
    bool enableRewardInterstitial = false;
    int ivForKillZeroSec = 30;
    bool enableSound = false;
    bool showInterstitialBeforeResult = true;
    bool showDialogBeforeInterstitial = false;
    bool useDynamicTimeOfOnePlay = true;

    bool useAltSkins = true;
    int skinRewardCoinBronze = 100;
    int skinRewardCoinSilver = 300;
    int skinRewardCoinGold = 300;

    Corvane::Storages::KeyValueStore* store = nullptr;
    int defWidth = 0;
    int defHeight = 0;
    bool isInInit = true;
    // The match length when the bound fields were registered: the default a fetched length must improve on.
    int registeredTimeOfOnePlayNew = 0;
    bool successFetch = false;
    bool finished = false;
    // The back key ends the program.
    bool backKeyLeavesApplication = false;
    // The analytics installation token; taken on the main thread from the request's answer.
    std::string FirebaseInstanceID;
    engine::rx::CompositeDisposable subscriptions;
};
