#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/time/time_span.h"
#include "framework/core/game_time_span.h"
#include "framework/core/settings_object.h"
#include "framework/remote_config/remote_config_binding.h"
#include "framework/remote_config/remote_config_json.h"

namespace engine {
class Scene;
}

namespace Corvane::RemoteConfig {

// Between the game and the remote-configuration service: registers the defaults of every bound value, fetches
// with a cache expiration and a time-out, activates the fetched values into the bound members on the main
// thread, runs the run's one A/B-test fetch and offers typed reads of single keys. Every outcome reaches its
// caller on the main thread.
class RemoteConfigManager : public SettingsObject<RemoteConfigManager> {
public:
    static constexpr std::string_view TypeName = "RemoteConfigManager";

    enum class Error { None = 0, Timeout = 1, Canceled = 2, Faulted = 3, SensitiveRegion = 4 };
    enum class FetchStateForABTest { Idle = 0, Fetching = 1, Fetched = 2, Error = 3 };
    using FetchedEventHandler = std::function<void(Error)>;
    using ActivatedHandler = std::function<void(bool)>;

    static constexpr GameTimeSpan DefaultCacheExpiration = GameTimeSpan::CreateFromTotalHours(12);
    static constexpr GameTimeSpan DefaultTimeout = GameTimeSpan::CreateFromTotalSeconds(30);

    // How old a cached fetch may be before the service asks its servers again.
    GameTimeSpan cacheExpiration = DefaultCacheExpiration;
    // How long a fetch may take, from the request, the wait for the service to be ready included.
    GameTimeSpan timeout = DefaultTimeout;
    // Whether the A/B-test fetch runs when not forced.
    bool isABTesting = false;
    // When false, no fetch is made in a region the consent rules report as sensitive.
    bool usesInGoogleSensitiveRegion = false;

    TUNDRIX_JSON_FIELDS(RemoteConfigManager, cacheExpiration, timeout, isABTesting, usesInGoogleSensitiveRegion)

    void Init() override;

    // Binds the members of every remote-configurable component on the scene's root objects, then SetDefaults.
    void RegisterRemoteConfigValuesInCurrentScene();
    void RegisterRemoteConfigValuesInScene(engine::Scene& scene);
    // Every binding adds its default; then the defaults go to the service.
    void SetDefaults();

    // Zero in a development build, so every fetch asks the servers; else cacheExpiration.
    engine::TimeSpan GetCacheExpiration() const;

    void FetchAsync(FetchedEventHandler fetched);
    void FetchAsync(engine::TimeSpan cacheExpiration, FetchedEventHandler fetched);
    void FetchAsync(engine::TimeSpan cacheExpiration, engine::TimeSpan timeout, FetchedEventHandler fetched);

    // Fetches, then activates whatever the fetch's outcome.
    void FetchAsyncAndActivateFetched(ActivatedHandler activated);
    void FetchAsyncAndActivateFetched(engine::TimeSpan cacheExpiration, ActivatedHandler activated);
    void FetchAsyncAndActivateFetched(engine::TimeSpan cacheExpiration, engine::TimeSpan timeout,
                                      ActivatedHandler activated);

    // Asks the service to activate the last fetched values; once it has, writes every bound member on the main
    // thread and then calls activated(true); activated(false) when the activation fails.
    void ActivateFetched(ActivatedHandler activated = {});

    // The run's one A/B-test fetch; its listeners learn the outcome once the fetched values are in their members.
    void FetchAsyncAndActivateForABTest(bool forced);
    void FetchAsyncAndActivateForABTest(engine::TimeSpan cacheExpiration, bool forced);
    // onSuccess or onFailure runs exactly once: at the next frame when the A/B-test fetch is already over, else
    // when it ends.
    void AddFetchedForABTestEventListener(std::function<void()> onSuccess, std::function<void(Error)> onFailure);

    bool IsABTesting() const { return isABTesting; }
    FetchStateForABTest GetFetchStateForABTest() const { return fetchStateForABTest; }

    // The service's current value of the key, or defaultValue when the service does not know the key or its
    // value is not of the type.
    bool GetBool(const std::string& key, bool defaultValue);
    int32_t GetInt(const std::string& key, int32_t defaultValue);
    int64_t GetLong(const std::string& key, int64_t defaultValue);
    float GetFloat(const std::string& key, float defaultValue);
    double GetDouble(const std::string& key, double defaultValue);
    std::string GetString(const std::string& key, const std::string& defaultValue);
    // Whether the service knows the key (defaults included); warns when it does not.
    bool ContainsKey(const std::string& key);

    // A record read from the key's JSON text, with Json and ConfigKey set; defaultValue for an empty or unreadable
    // text. T derives from RemoteConfigJson and declares its fields with TUNDRIX_JSON_FIELDS.
    template <typename T>
    T GetJson(const std::string& key, T defaultValue);
    // The resource named by the key's text; defaultValue for an empty text, a missing resource, or a text that is a
    // path rather than a name (a folder separator or "..").
    template <typename T>
    T GetResource(const std::string& key, T defaultValue);

    // Asks for the installation token; onGetToken gets (true, token) or (false, reason), on the main thread.
    // The token is never logged or shown.
    void GetFirebaseToken(std::function<void(bool, std::string)> onGetToken);

    const RemoteConfigBinding* FindBinding(const std::string& key) const;
    size_t BindingCount() const { return remoteConfigBindings.size(); }
    const Defaults& GetDefaults() const { return defaults; }

    // Whether the device is in the region where no fetch is made unless allowed: the consent rules' region list;
    // a test may answer in its place.
    static std::function<bool()>& SensitiveRegionCheck();

private:
    void Fetch(engine::TimeSpan cacheExpiration, FetchedEventHandler fetched, engine::TimeSpan timeout);
    void WriteBoundValues();
    void RaiseFetchedForABTest(Error error);

    Defaults defaults;
    std::map<std::string, std::unique_ptr<RemoteConfigBinding>> remoteConfigBindings;
    engine::Event<Error> onFetchedForABTest;
    Error errorOnFetchedForABTest = Error::None;
    FetchStateForABTest fetchStateForABTest = FetchStateForABTest::Idle;
    // Answers that arrive after the manager is gone (tests start fresh ones) find this expired and do nothing.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

template <typename T>
T RemoteConfigManager::GetJson(const std::string& key, T defaultValue) {
    static_assert(std::is_base_of_v<RemoteConfigJson, T>, "a remote JSON record derives from RemoteConfigJson");
    std::string text = GetString(key, std::string());
    if (text.empty()) {
        return defaultValue;
    }
    auto json = engine::ParseJson(text);
    if (!json || !json->is_object()) {
        engine::Log::Warning("RemoteConfig: the value of " + key + " is not a JSON object; the default is used");
        return defaultValue;
    }
    T value{};
    from_json(*json, value);
    value.Json = text;
    value.ConfigKey = key;
    return value;
}

template <typename T>
T RemoteConfigManager::GetResource(const std::string& key, T defaultValue) {
    std::string name = GetString(key, std::string());
    if (name.empty()) {
        return defaultValue;
    }
    // A remote value names a resource; it never chooses where to read, so no folder and no way up.
    if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
        engine::Log::Warning("RemoteConfig: the value of " + key + " is not a resource name; the default is used");
        return defaultValue;
    }
    auto json = engine::Resources::Load(name);
    if (!json) {
        return defaultValue;
    }
    T value{};
    from_json(*json, value);
    return value;
}

}  // namespace Corvane::RemoteConfig
