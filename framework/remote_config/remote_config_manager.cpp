#include "framework/remote_config/remote_config_manager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <utility>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/log/format.h"
#include "engine/loop/frame_timers.h"
#include "engine/loop/main_thread.h"
#include "engine/platform/platform.h"
#include "engine/time/time.h"
#include "framework/core/application_status_detector.h"
#include "framework/core/behaviour_extensions.h"
#include "framework/core/main_thread_action_container.h"
#include "framework/remote_config/remote_config_binding_factory.h"
#include "framework/remote_config/remote_config_reader.h"
#include "sdk/analytics.h"
#include "sdk/installations.h"
#include "sdk/remote_config.h"
#include "services/analytics/analytics_services.h"
#include "services/consent/sensitive_resion.h"

namespace Corvane::RemoteConfig {
namespace {

using Error = RemoteConfigManager::Error;

// In a development build the token is asked for this long (game time) after the analytics service is ready.
constexpr float kDevelopmentTokenDelaySeconds = 10;

// The frame clock's real time: fetch deadlines follow the clock the loop owns.
double Now() { return engine::Time::UnscaledTimeAsDouble(); }

// What a worker thread's answer is timed by.
using WallClock = std::chrono::steady_clock;

// Runs the action on the main thread at the next frame. Callable from any thread once the queue exists; an answer
// that comes after the scene (and its queue) is gone is dropped.
void PostOnUpdate(std::function<void()> action) {
    if (!MainThreadActionContainer::IsInstantiated()) {
        return;
    }
    MainThreadActionContainer::Instance().AddActionOnUpdate(std::move(action));
}

Error ErrorOf(sdk::TaskStatus status) {
    switch (status) {
        case sdk::TaskStatus::Completed:
            return Error::None;
        case sdk::TaskStatus::Canceled:
            return Error::Canceled;
        case sdk::TaskStatus::Faulted:
            return Error::Faulted;
    }
    return Error::Faulted;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

std::function<bool()>& RemoteConfigManager::SensitiveRegionCheck() {
    static std::function<bool()> check = [] { return Consent::SensitiveResion::IsInGoogleSensitiveRegion(); };
    return check;
}

void RemoteConfigManager::Init() {
    if (IsInitialized()) {
        return;
    }
    SetInitialized(true);
    fetchStateForABTest = FetchStateForABTest::Idle;
    // The queue must exist before any answer can come from a worker thread.
    MainThreadActionContainer::Instance();
    std::weak_ptr<int> weak = alive;
    if (engine::Platform::Values().isDevelopmentBuild) {
        Analytics::AnalyticsServices::Instance().DoAfterFirebaseInited([weak] {
            if (weak.expired()) return;
            BehaviourExtensions::DoAfterSeconds(MainThreadActionContainer::Instance(), kDevelopmentTokenDelaySeconds,
                                                [weak] {
                                                    if (!weak.expired()) Instance().GetFirebaseToken({});
                                                });
        });
    }
    ApplicationStatusDetector::Instance().OnQuit.AddListener([this, weak] {
        if (!weak.expired()) ActivateFetched();
    });
}

void RemoteConfigManager::RegisterRemoteConfigValuesInCurrentScene() {
    if (engine::Scene* scene = engine::Scene::Current()) {
        RegisterRemoteConfigValuesInScene(*scene);
    }
}

void RemoteConfigManager::RegisterRemoteConfigValuesInScene(engine::Scene& scene) {
    // Only the root objects' own components are looked at, not their children's.
    const std::vector<engine::Transform*> roots = scene.Roots();
    for (engine::Transform* root : roots) {
        if (root->parent()) {
            continue;  // the scene's root list can still name an object given a parent after it was made
        }
        for (IRemoteConfigurable* configurable : root->gameObject().GetComponents<IRemoteConfigurable>()) {
            for (auto& binding : configurable->CreateRemoteConfigBindings()) {
                std::string key = binding->Key();
                remoteConfigBindings[key] = std::move(binding);
            }
        }
    }
    SetDefaults();
}

void RemoteConfigManager::SetDefaults() {
    for (auto& [key, binding] : remoteConfigBindings) {
        binding->RegisterSelfWith(defaults);
    }
    std::map<std::string, sdk::DefaultValue> serviceDefaults(defaults.begin(), defaults.end());
    sdk::RemoteConfig::SetDefaults(serviceDefaults);
}

engine::TimeSpan RemoteConfigManager::GetCacheExpiration() const {
    return engine::Platform::Values().isDevelopmentBuild ? engine::TimeSpan::Zero : cacheExpiration.ToTimeSpan();
}

void RemoteConfigManager::FetchAsync(FetchedEventHandler fetched) {
    Fetch(GetCacheExpiration(), std::move(fetched), timeout.ToTimeSpan());
}

void RemoteConfigManager::FetchAsync(engine::TimeSpan expiration, FetchedEventHandler fetched) {
    Fetch(expiration, std::move(fetched), timeout.ToTimeSpan());
}

void RemoteConfigManager::FetchAsync(engine::TimeSpan expiration, engine::TimeSpan limit, FetchedEventHandler fetched) {
    Fetch(expiration, std::move(fetched), limit);
}

void RemoteConfigManager::FetchAsyncAndActivateFetched(ActivatedHandler activated) {
    FetchAsyncAndActivateFetched(GetCacheExpiration(), timeout.ToTimeSpan(), std::move(activated));
}

void RemoteConfigManager::FetchAsyncAndActivateFetched(engine::TimeSpan expiration, ActivatedHandler activated) {
    FetchAsyncAndActivateFetched(expiration, timeout.ToTimeSpan(), std::move(activated));
}

void RemoteConfigManager::FetchAsyncAndActivateFetched(engine::TimeSpan expiration, engine::TimeSpan limit,
                                                       ActivatedHandler activated) {
    std::weak_ptr<int> weak = alive;
    Fetch(expiration,
          [this, weak, activated = std::move(activated)](Error) {
              if (!weak.expired()) ActivateFetched(activated);
          },
          limit);
}

void RemoteConfigManager::Fetch(engine::TimeSpan expiration, FetchedEventHandler fetched, engine::TimeSpan limit) {
    if (!fetched) {
        return;
    }
    if (!usesInGoogleSensitiveRegion && SensitiveRegionCheck()()) {
        fetched(Error::SensitiveRegion);
        return;
    }
    MainThreadActionContainer::Instance();
    const double expirationSeconds = expiration.TotalSeconds();
    auto deliver = [fetched](Error error) { PostOnUpdate([fetched, error] { fetched(error); }); };
    auto& services = Analytics::AnalyticsServices::Instance();

    if (limit <= engine::TimeSpan::Zero) {
        services.DoAfterFirebaseInited([expirationSeconds, deliver] {
            sdk::RemoteConfig::FetchAsync(expirationSeconds, [deliver](sdk::TaskStatus status) { deliver(ErrorOf(status)); });
        });
        return;
    }

    const double until = Now() + limit.TotalSeconds();
    services.DoAfterFirebaseInited(
        [until, expirationSeconds, deliver](bool ready) {
            if (!ready) {
                deliver(Error::Timeout);  // no fetch is started
                return;
            }
            const double remaining = until - Now();
            if (remaining < 0) {
                deliver(Error::Timeout);
                return;
            }
            // The fetch and the time-out race; the first to mark the attempt done decides, the other is silent.
            auto done = std::make_shared<std::atomic<bool>>(false);
            const auto wallUntil = WallClock::now() + std::chrono::duration_cast<WallClock::duration>(
                                                          std::chrono::duration<double>(remaining));
            sdk::RemoteConfig::FetchAsync(expirationSeconds, [done, until, wallUntil, deliver](sdk::TaskStatus status) {
                // An answer on the main thread is late when it comes in the frame the time-out falls due or after.
                // A worker's answer is timed by the wall clock: the frame clock it would otherwise read stands
                // still until the next frame, so an answer past the deadline would still beat the time-out.
                const bool late = engine::MainThread::IsCurrent() ? Now() >= until : WallClock::now() >= wallUntil;
                if (late) {
                    return;
                }
                if (!done->exchange(true)) {
                    deliver(ErrorOf(status));
                }
            });
            engine::FrameTimers::AfterSeconds(
                remaining,
                [done, deliver] {
                    if (!done->exchange(true)) {
                        deliver(Error::Timeout);
                    }
                },
                true);
        },
        static_cast<float>(limit.TotalSeconds()));
}

void RemoteConfigManager::ActivateFetched(ActivatedHandler activated) {
    MainThreadActionContainer::Instance();
    std::weak_ptr<int> weak = alive;
    // The activation and its time-out race on the main thread; the first decides, the other is silent.
    auto done = std::make_shared<bool>(false);
    const double limit = timeout.ToTimeSpan().TotalSeconds();
    if (limit > 0) {
        engine::FrameTimers::AfterSeconds(
            limit,
            [weak, activated, done, limit] {
                if (weak.expired() || std::exchange(*done, true)) return;
                engine::Log::Warning(engine::Format(
                    "RemoteConfig: activation did not answer within {0} s; the bound values stay", limit));
                if (activated) activated(false);
            },
            true);
    }
    sdk::RemoteConfig::ActivateAsync([this, weak, activated = std::move(activated), done](sdk::TaskStatus status,
                                                                                         bool) {
        // The values are written into the members on the main thread, and only then is success reported.
        PostOnUpdate([this, weak, activated, status, done] {
            if (weak.expired() || std::exchange(*done, true)) return;
            if (status == sdk::TaskStatus::Completed) {
                WriteBoundValues();
                if (activated) activated(true);
            } else {
                engine::Log::Warning(engine::Format("RemoteConfig: activation ended {0}; the bound values stay",
                                                    sdk::TaskStatusName(status)));
                if (activated) activated(false);
            }
        });
    });
}

void RemoteConfigManager::WriteBoundValues() {
    for (auto& [key, binding] : remoteConfigBindings) {
        binding->UpdateValue();
    }
}

void RemoteConfigManager::FetchAsyncAndActivateForABTest(bool forced) {
    FetchAsyncAndActivateForABTest(GetCacheExpiration(), forced);
}

void RemoteConfigManager::FetchAsyncAndActivateForABTest(engine::TimeSpan expiration, bool forced) {
    if (!(isABTesting || forced) || fetchStateForABTest != FetchStateForABTest::Idle) {
        return;
    }
    fetchStateForABTest = FetchStateForABTest::Fetching;
    std::weak_ptr<int> weak = alive;
    Fetch(expiration,
          [this, weak](Error error) {
              if (weak.expired()) return;
              if (error == Error::None) {
                  // Listeners hear of the success only once the fetched values are in their members.
                  ActivateFetched([this](bool) {
                      fetchStateForABTest = FetchStateForABTest::Fetched;
                      RaiseFetchedForABTest(Error::None);
                  });
              } else {
                  errorOnFetchedForABTest = error;
                  fetchStateForABTest = FetchStateForABTest::Error;
                  RaiseFetchedForABTest(error);
              }
          },
          timeout.ToTimeSpan());
}

void RemoteConfigManager::RaiseFetchedForABTest(Error error) {
    std::weak_ptr<int> weak = alive;
    PostOnUpdate([this, weak, error] {
        if (!weak.expired()) onFetchedForABTest.Invoke(error);
    });
}

void RemoteConfigManager::AddFetchedForABTestEventListener(std::function<void()> onSuccess,
                                                           std::function<void(Error)> onFailure) {
    if (!onSuccess || !onFailure) {
        engine::Log::Error("Actions must not be null.");
        return;
    }
    if (fetchStateForABTest == FetchStateForABTest::Fetched) {
        PostOnUpdate(std::move(onSuccess));
        return;
    }
    if (fetchStateForABTest == FetchStateForABTest::Error) {
        PostOnUpdate([onFailure = std::move(onFailure), error = errorOnFetchedForABTest] { onFailure(error); });
        return;
    }
    onFetchedForABTest.AddListener(
        [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](Error error) {
            if (error == Error::None) {
                onSuccess();
            } else {
                onFailure(error);
            }
        });
}

bool RemoteConfigManager::ContainsKey(const std::string& key) {
    auto keys = sdk::RemoteConfig::Keys();
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
        return true;
    }
    engine::Log::Warning(engine::Format("FirebaseRemoteConfig does not contains key: {0}", key));
    return false;
}

bool RemoteConfigManager::GetBool(const std::string& key, bool defaultValue) {
    return ContainsKey(key) ? RemoteConfigReader::Bool(key).value_or(defaultValue) : defaultValue;
}

int32_t RemoteConfigManager::GetInt(const std::string& key, int32_t defaultValue) {
    if (!ContainsKey(key)) return defaultValue;
    auto value = RemoteConfigReader::Long(key);
    return value ? static_cast<int32_t>(static_cast<uint32_t>(*value)) : defaultValue;
}

int64_t RemoteConfigManager::GetLong(const std::string& key, int64_t defaultValue) {
    return ContainsKey(key) ? RemoteConfigReader::Long(key).value_or(defaultValue) : defaultValue;
}

float RemoteConfigManager::GetFloat(const std::string& key, float defaultValue) {
    if (!ContainsKey(key)) return defaultValue;
    auto value = RemoteConfigReader::Double(key);
    if (!value) return defaultValue;
    constexpr double max = std::numeric_limits<float>::max();
    if (*value > max) return std::numeric_limits<float>::infinity();
    if (*value < -max) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(*value);
}

double RemoteConfigManager::GetDouble(const std::string& key, double defaultValue) {
    return ContainsKey(key) ? RemoteConfigReader::Double(key).value_or(defaultValue) : defaultValue;
}

std::string RemoteConfigManager::GetString(const std::string& key, const std::string& defaultValue) {
    return ContainsKey(key) ? RemoteConfigReader::String(key) : defaultValue;
}

void RemoteConfigManager::GetFirebaseToken(std::function<void(bool, std::string)> onGetToken) {
    engine::Log::Info("FirebaseInstallations: GetFirebaseToken START");
    MainThreadActionContainer::Instance();
    auto answer = [onGetToken](bool ok, std::string text) {
        if (onGetToken) onGetToken(ok, std::move(text));
    };
    sdk::Analytics::CheckAndFixDependenciesAsync([answer](sdk::DependencyStatus) {
        PostOnUpdate([answer] {
            engine::Log::Info(std::string("FirebaseInstallations: CheckAndFixDependenciesAsync.task.Status: ") +
                              std::string(sdk::TaskStatusName(sdk::TaskStatus::Completed)));
            sdk::Installations::GetTokenAsync(true, [answer](sdk::TaskStatus status, std::string token) {
                PostOnUpdate([answer, status, token = std::move(token)] {
                    const bool canceled = status == sdk::TaskStatus::Canceled;
                    const bool faulted = status == sdk::TaskStatus::Faulted;
                    const bool completed = true;  // the task has ended, whichever way
                    engine::Log::Info(std::string("FirebaseInstallations: GetTokenAsync.task.Status: ") +
                                      std::string(sdk::TaskStatusName(status)));
                    engine::Log::Info(std::string("FirebaseInstallations: GetTokenAsync.task.IsCanceled: ") + TrueFalse(canceled));
                    engine::Log::Info(std::string("FirebaseInstallations: GetTokenAsync.task.IsFaulted: ") + TrueFalse(faulted));
                    engine::Log::Info(std::string("FirebaseInstallations: GetTokenAsync.task.IsCompleted: ") + TrueFalse(completed));
                    if (canceled || faulted) {
                        answer(false, "GetTokenAsync's is not completed.");
                    } else {
                        answer(true, token);
                    }
                    engine::Log::Info("FirebaseInstallations: GetFirebaseToken END");
                });
            });
        });
    });
}

const RemoteConfigBinding* RemoteConfigManager::FindBinding(const std::string& key) const {
    auto it = remoteConfigBindings.find(key);
    return it == remoteConfigBindings.end() ? nullptr : it->second.get();
}

}  // namespace Corvane::RemoteConfig
