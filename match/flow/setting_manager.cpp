#include "match/flow/setting_manager.h"

#include <atomic>
#include <mutex>

#include "engine/input/input.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "framework/remote_config/remote_config_manager.h"
#include "framework/storage/key_value_store.h"
#include "framework/vibration/vibration_manager.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/lang_preference.h"
#include "match/flow/state_manager.h"
#include "match/presentation/sound_manager.h"
#include "screens/skins/skin_ui.h"
#include "screens/title/title_ui.h"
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

// Without fetched values the skin screen keeps its old layout.
void SkinScreenSettingOldUI() {
    if (SkinUI::IsInstantiated()) SkinUI::Instance().SettingOldUI();
}

}  // namespace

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

    // Each bound field's value now becomes its key's default.
    registeredTimeOfOnePlayNew = timeOfOnePlayNew;
    auto& remoteConfig = Corvane::RemoteConfig::RemoteConfigManager::Instance();
    remoteConfig.RegisterRemoteConfigValuesInCurrentScene();
    engine::Ref<SettingManager> self(this);
    remoteConfig.AddFetchedForABTestEventListener(
        [self] {
            engine::Log::Info("fetch and activate");
            if (SettingManager* live = self.Get()) {
                live->successFetch = true;
                live->finished = true;
            }
        },
        [self](Corvane::RemoteConfig::RemoteConfigManager::Error) {
            engine::Log::Info("failed fetching");
            if (SettingManager* live = self.Get()) {
                live->finished = true;
            }
        });
}

void SettingManager::SubscribeSettings() {
    // Switching vibration on buzzes once; the start-up value does not.
    RPEnableVibration
        .Subscribe([this](bool value) {
            auto& vibration = Corvane::Vibration::VibrationManager::Instance();
            vibration.SetEnable(value);
            store->Set(Keys::vibration, value);
            store->Save();
            if (!isInInit && value) {
                vibration.Vibrate(Corvane::Vibration::VibrationManager::VibrationType::EngineVibrate);
            }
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
        Corvane::RemoteConfig::RemoteConfigManager::Instance().ActivateFetched();
        co_await engine::Seconds{ActivationWaitSeconds};
        // A fetched length of no seconds or fewer is no match length: the registered default stays.
        if (timeOfOnePlayNew <= 0) {
            engine::Log::Warning(engine::Format("time_of_one_play_new = {0} is not a match length; keeping {1}",
                                                timeOfOnePlayNew, registeredTimeOfOnePlayNew));
            timeOfOnePlayNew = registeredTimeOfOnePlayNew;
        }
        if (TitleUI::IsInstantiated()) TitleUI::Instance().SettingRemoteConfig();
    } else {
        SkinScreenSettingOldUI();
    }
    RPTimeSetting.SetValue(timeOfOnePlayNew);
    engine::Log::Info("ShiftTo Title");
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
    if (backKeyLeavesApplication && engine::Input::BackKeyDown()) {
        engine::Platform::Quit();
    }
    TokenInbox& inbox = Inbox();
    if (inbox.full.exchange(false, std::memory_order_acq_rel)) {
        std::lock_guard guard(inbox.lock);
        FirebaseInstanceID = std::move(inbox.token);
        inbox.token.clear();
    }
}

void SettingManager::DeleteSetting() { store->RemoveAll(); }

void SettingManager::OnDestroy() { subscriptions.Dispose(); }
