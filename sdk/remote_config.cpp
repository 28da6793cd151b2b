#include "sdk/remote_config.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>

#include "engine/time/time.h"
#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "sdk/worker.h"

namespace sdk {
namespace {

// The SDK's own state is touched by the game on the main thread and by answers on the worker.
struct State {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> defaults;
    std::map<std::string, std::string, std::less<>> active;
    std::optional<std::map<std::string, std::string, std::less<>>> fetched;  // fetched, not yet activated
    std::optional<double> lastFetchTime;                                     // frame clock, real seconds
    size_t answered = 0;

    void Clear() {
        std::lock_guard lock(mutex);
        defaults.clear();
        active.clear();
        fetched.reset();
        lastFetchTime.reset();
        answered = 0;
    }
};

State& The() {
    static State& state = *[] {
        auto* s = new State;
        StandIns::RegisterReset([s] { s->Clear(); });
        return s;
    }();
    return state;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string TextOf(const engine::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return value.dump();
}

std::string TextOf(const DefaultValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else {
                char buffer[32];
                auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
                return std::string(buffer, result.ptr);
            }
        },
        value);
}

engine::Json JsonOf(const DefaultValue& value) {
    return std::visit([](const auto& v) { return engine::Json(v); }, value);
}

}  // namespace

std::optional<bool> ConfigValue::AsBool() const {
    static const std::set<std::string> yes = {"1", "true", "t", "yes", "y", "on"};
    static const std::set<std::string> no = {"0", "false", "f", "no", "n", "off", ""};
    std::string lower = Lower(text);
    if (yes.count(lower)) return true;
    if (no.count(lower)) return false;
    return std::nullopt;
}

std::optional<int64_t> ConfigValue::AsLong() const {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
        return value;
    }
    // A whole number written with a fraction part (45.0) reads as that number.
    auto asDouble = AsDouble();
    if (asDouble && std::trunc(*asDouble) == *asDouble && std::fabs(*asDouble) < 9.2e18) {
        return static_cast<int64_t>(*asDouble);
    }
    return std::nullopt;
}

std::optional<double> ConfigValue::AsDouble() const {
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

void RemoteConfig::SetDefaults(const std::map<std::string, DefaultValue>& defaults) {
    engine::Json logged = engine::Json::object();
    {
        auto& s = The();
        std::lock_guard lock(s.mutex);
        s.defaults.clear();
        for (const auto& [key, value] : defaults) {
            s.defaults[key] = TextOf(value);
            logged[key] = JsonOf(value);
        }
    }
    CallLog::Append("remote_config", "SetDefaults", {{"defaults", std::move(logged)}});
}

void RemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) {
    const auto& settings = SdkConfig::Current().remoteConfig;
    const double now = engine::Time::UnscaledTimeAsDouble();
    auto& s = The();
    bool cached = false;
    {
        std::lock_guard lock(s.mutex);
        cached = cacheExpirationSeconds > 0 && s.lastFetchTime && now - *s.lastFetchTime < cacheExpirationSeconds;
    }
    CallLog::Append("remote_config", "Fetch",
                    {{"cache_expiration_seconds", cacheExpirationSeconds}, {"cached", cached}});
    auto finish = [done = std::move(done)](TaskStatus status) {
        {
            auto& state = The();
            std::lock_guard lock(state.mutex);
            ++state.answered;
        }
        if (done) done(status);
    };
    if (cached) {
        // A young enough fetch is answered from the cache without asking the servers.
        Answer(settings.answerThread, 0, [finish] { finish(TaskStatus::Completed); });
        return;
    }
    switch (settings.outcome) {
        case FetchOutcome::Timeout:
            return;  // the request hangs: no answer ever comes
        case FetchOutcome::Failure:
            Answer(settings.answerThread, settings.fetchSeconds, [finish] { finish(TaskStatus::Faulted); });
            return;
        case FetchOutcome::Canceled:
            Answer(settings.answerThread, settings.fetchSeconds, [finish] { finish(TaskStatus::Canceled); });
            return;
        case FetchOutcome::Ok:
            break;
    }
    std::map<std::string, std::string, std::less<>> values;
    for (const auto& [key, value] : settings.values.items()) {
        values[key] = TextOf(value);
    }
    Answer(settings.answerThread, settings.fetchSeconds, [finish, values = std::move(values), now] {
        {
            auto& state = The();
            std::lock_guard lock(state.mutex);
            state.fetched = values;
            state.lastFetchTime = now;
        }
        finish(TaskStatus::Completed);
    });
}

void RemoteConfig::ActivateAsync(std::function<void(TaskStatus, bool)> done) {
    const auto& settings = SdkConfig::Current().remoteConfig;
    CallLog::Append("remote_config", "Activate");
    auto outcome = settings.activateOutcome;
    if (settings.activateHangs) {
        return;  // the request hangs: no answer ever comes
    }
    Answer(settings.answerThread, settings.activateSeconds, [done = std::move(done), outcome] {
        bool activated = false;
        if (outcome == TaskOutcome::Ok) {
            auto& state = The();
            std::lock_guard lock(state.mutex);
            if (state.fetched) {
                state.active = std::move(*state.fetched);
                state.fetched.reset();
                activated = true;
            }
        }
        if (done) done(StatusOf(outcome), activated);
    });
}

ConfigValue RemoteConfig::GetValue(std::string_view key) {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    if (auto it = s.active.find(key); it != s.active.end()) {
        return ConfigValue(it->second, ValueSource::Remote);
    }
    if (auto it = s.defaults.find(key); it != s.defaults.end()) {
        return ConfigValue(it->second, ValueSource::Default);
    }
    return ConfigValue({}, ValueSource::Static);
}

std::vector<std::string> RemoteConfig::Keys() {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    std::set<std::string> keys;
    for (const auto& [key, value] : s.defaults) keys.insert(key);
    for (const auto& [key, value] : s.active) keys.insert(key);
    return {keys.begin(), keys.end()};
}

size_t RemoteConfig::FetchesAnswered() {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    return s.answered;
}

}  // namespace sdk
