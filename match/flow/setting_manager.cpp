#include "match/flow/setting_manager.h"

#include <atomic>
#include <mutex>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "framework/storage/key_value_store.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/lang_preference.h"
#include "match/flow/state_manager.h"
#include "match/presentation/sound_manager.h"
#include "sdk/installations.h"

namespace {

// Where the installation token waits for the main thread: the request may answer on a worker thread, at any
// time, so the inbox lives for the whole process.
struct TokenInbox {
    std::mutex lock;
    std::string token;
    std::atomic<bool> full{false};
};

TokenInbox& Inbox() {
    static TokenInbox* inbox = new TokenInbox;
    return *inbox;
}

}  // namespace

std::span<const SettingManager::BoundMember> SettingManager::BoundMembers() {
    // Field order; the key is the remote-configuration key.
    static const BoundMember members[] = {
        {"enable_snowball_bounce", &SettingManager::enableSnowballBounce},
        {"enable_break_field", &SettingManager::enableBreakField},
        {"enable_prev_life_saver_reward", &SettingManager::enablePrevLifeSaverReward},
        {"enable_collect_name", &SettingManager::enableCollectName},
        {"enable_matching_ui", &SettingManager::enableMatchingUI},
        {"enable_kill_camera_result", &SettingManager::enableKillCameraResult},
        {"intersticial_sec", &SettingManager::intersticialSec},
        {"play_count_for_first_rate_dialog", &SettingManager::playCountForFistRating},
        {"enable_cross_platform", &SettingManager::enableCrossPlatform},
        {"enable_ingame_praise", &SettingManager::enableInGamePraise},
        {"enable_sontaku_ai", &SettingManager::enableSontakuAI},
        {"victory_rate_dilution_count", &SettingManager::victoryRateDilutionCount},
        {"enable_individual_difficulty", &SettingManager::enableIndividualDifficulty},
        {"enemys_move_sensitivity_when_player_lose", &SettingManager::enemysMoveSensitivityWhenPlayerLose},
        {"enemys_move_sensitivity_when_player_win", &SettingManager::enemysMoveSensitivityWhenPlayerWin},
        {"players_blow_power_when_player_lose", &SettingManager::playersBlowPowerRateWhenPlayerLose},
        {"players_blow_power_when_player_win", &SettingManager::playersBlowPowerRateWhenPlayerWin},
        {"enemys_blow_power_when_player_lose", &SettingManager::enemysBlowPowerRateWhenPlayerLose},
        {"enemys_blow_power_when_player_win", &SettingManager::enemysBlowPowerRateWhenPlayerWin},
        {"attack_player_ai_magnification", &SettingManager::attackPlayerAiMagnification},
        {"guard_wall_for_beginner", &SettingManager::guardWallForBeginner},
        {"no_intersticial_when_no_knockout", &SettingManager::noIntersticialWhenNoKnockout},
        {"play_count_to_show_detailed_tutorial", &SettingManager::playCountToShowDetailedTutorial},
        {"time_to_display_tutorial_close_button", &SettingManager::timeToDisplayTutorialCloseButton},
        {"enable_knockout_effect", &SettingManager::enableKnockoutEffect},
        {"enable_small_number_at_first", &SettingManager::enableSmallNumberAtFirst},
        {"number_of_people_at_fist", &SettingManager::numberOfPeopleAtFirst},
        {"confirmed_result_reward", &SettingManager::confirmedResultReward},
        {"result_reward_frequency", &SettingManager::resultRewardFrequency},
        {"order_of_viewing_reward_within_this", &SettingManager::orderOfViewingRewardWithinThis},
        {"enable_present_lifesaver_when_low_order", &SettingManager::enablePresentLifeSaverWhenLowOrder},
        {"correct_highest_position_name", &SettingManager::correctHighestPositionName},
        {"change_blowing_text", &SettingManager::changeBlowingText},
        {"format_ranks_roman_numbers", &SettingManager::formatRanksRomanNumbers},
        {"grey_out_completed_achievements", &SettingManager::greyOutCompletedAchievements},
        {"show_locked_skins", &SettingManager::showLockedSkins},
        {"postgame_ad_button_text_variation", &SettingManager::postgameAdButtonTextVariation},
        {"hide_postgame_ad_button_mini_roulette", &SettingManager::hidePostgameAdButtonMiniRoulette},
        {"disable_postgame_ad_roulette", &SettingManager::disablePostgameAdRoulette},
        {"enable_revive_ad_reward", &SettingManager::enableReviveAdReward},
        {"darken_background_revive_ad", &SettingManager::darkenBackgroundReviveAd},
        {"time_of_one_play", &SettingManager::timeOfOnePlay},
        {"time_of_one_play_new", &SettingManager::timeOfOnePlayNew},
        {"enable_timer", &SettingManager::enableTimer},
        {"enable_timer_new", &SettingManager::enableTimerNew},
        {"enable_halftime", &SettingManager::enableHalftime},
        {"enable_halftime_new", &SettingManager::enableHalftimeNew},
        {"enable_level_setting", &SettingManager::enableLevelSetting},
        {"enable_battle_item", &SettingManager::enableBattleItem},
        {"enable_intersticial_before_halftime", &SettingManager::enableIntersticialBeforeHalfTime},
        {"enable_daily_mission", &SettingManager::enableDailyMission},
        {"enable_daily_mission_second", &SettingManager::enableDailyMissionSecond},
        {"enable_result_lottery", &SettingManager::enableResultLottery},
        {"enable_reward_interstitial", &SettingManager::enableRewardInterstitial},
        {"iv_for_kill_zero_sec", &SettingManager::ivForKillZeroSec},
        {"enable_sound", &SettingManager::enableSound},
        {"show_iv_before_result", &SettingManager::showInterstitialBeforeResult},
        {"show_dialog_before_iv", &SettingManager::showDialogBeforeInterstitial},
        {"use_dynamic_time_of_one_play", &SettingManager::useDynamicTimeOfOnePlay},
    };
    return members;
}

void SettingManager::AwakeValidly() {
    backKeyLeavesApplication = true;
    store = &Corvane::Storages::KeyValueStore::Get(StoreName);

    // The sound default is the code default read now: values fetched later do not change a first launch's switch.
    RPEnableVibration.SetValue(store->HasKey(Keys::vibration) ? store->GetBool(Keys::vibration, true) : true);
    RPEnableSound.SetValue(store->HasKey(Keys::sound) ? store->GetBool(Keys::sound, enableSound) : enableSound);
    RPEnableBatterySaver.SetValue(store->HasKey(Keys::batterySaver) ? store->GetBool(Keys::batterySaver, false)
                                                                   : false);
    RPLanguageSetting.SetValue(LangLocalizer::GetLang());

    defWidth = engine::Platform::Values().screenWidth;
    defHeight = engine::Platform::Values().screenHeight;

    SubscribeSettings();
    isInInit = false;
    StartCoroutine(WaitFetch());
}

void SettingManager::SubscribeSettings() {
    RPEnableVibration
        .Subscribe([this](bool value) {
            store->Set(Keys::vibration, value);
            store->Save();
        })
        .AddTo(subscriptions);
    RPEnableSound
        .Subscribe([this](bool value) {
            SoundManager::SetEnable(value);
            store->Set(Keys::sound, value);
            store->Save();
        })
        .AddTo(subscriptions);
    RPEnableBatterySaver
        .Subscribe([this](bool value) {
            ApplyBatterySaver(value);
            store->Set(Keys::batterySaver, value);
            store->Save();
        })
        .AddTo(subscriptions);
    // The start-up value is stored as the player's choice at once.
    RPLanguageSetting
        .Subscribe([](int value) {
            LangLocalizer::SetLangByUser(value);
            LangPreference::Save();
        })
        .AddTo(subscriptions);
    RPTimeSetting
        .Subscribe([this](int value) {
            engine::Log::Info(engine::Format("timeOfOnePlayNew = {0}", value));
            if (value > 0) {
                timeOfOnePlayNew = value;
            }
        })
        .AddTo(subscriptions);
}

void SettingManager::ApplyBatterySaver(bool on) {
    engine::PlatformValues& platform = engine::Platform::Values();
    if (on) {
        platform.targetFrameRate = FrameRateBatterySaver;
        platform.resolutionWidth = defWidth / BatterySaverResolutionDivisor;
        platform.resolutionHeight = defHeight / BatterySaverResolutionDivisor;
    } else {
        platform.targetFrameRate = FrameRateNormal;
        platform.resolutionWidth = defWidth;
        platform.resolutionHeight = defHeight;
    }
    for (auto& object : offWhenBatterySaverON) {
        if (object) object->SetActive(!on);
    }
    for (auto& object : offWhenBatterySaverOFF) {
        if (object) object->SetActive(on);
    }
}

engine::Routine SettingManager::WaitFetch() {
    while (!finished) {
        co_await engine::NextFrame{};
    }
    engine::Log::Info(successFetch ? "True" : "False");
    if (successFetch) {
        const int lengthBefore = timeOfOnePlayNew;
        co_await engine::Seconds{ActivationWaitSeconds};
        if (timeOfOnePlayNew <= 0) {
            engine::Log::Warning(engine::Format("time_of_one_play_new = {0} is not a match length; keeping {1}",
                                                timeOfOnePlayNew, lengthBefore));
            timeOfOnePlayNew = lengthBefore;
        }
    }
    RPTimeSetting.SetValue(timeOfOnePlayNew);
    StateManager::Instance().ShiftTo(StateManager::Title);
}

void SettingManager::LogFirebaseInstanceID() {
    sdk::Installations::GetTokenAsync(true, [](sdk::TaskStatus status, std::string token) {
        if (status != sdk::TaskStatus::Completed) {
            return;
        }
        TokenInbox& inbox = Inbox();
        std::lock_guard guard(inbox.lock);
        inbox.token = std::move(token);
        inbox.full.store(true, std::memory_order_release);
    });
}

void SettingManager::Update() {
    TokenInbox& inbox = Inbox();
    if (inbox.full.exchange(false, std::memory_order_acq_rel)) {
        std::lock_guard guard(inbox.lock);
        FirebaseInstanceID = std::move(inbox.token);
        inbox.token.clear();
    }
}

void SettingManager::DeleteSetting() { store->RemoveAll(); }

void SettingManager::OnDestroy() { subscriptions.Dispose(); }
