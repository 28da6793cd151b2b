#include "sdk/sdk_config.h"

#include <initializer_list>
#include <limits>
#include <string>

#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_path.h"

namespace sdk {
namespace {

enum class Kind { Number, Count, Text, Object, Choice };

struct Rule {
    const char* section;
    const char* key;
    Kind kind;
    std::vector<const char*> choices = {};
};

// Every value the stand-ins read, with the kind it must have. Unknown members are kept for other stand-ins.
const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {"analytics", "dependency_seconds", Kind::Number},
        {"analytics", "dependency_status", Kind::Choice, {"available", "unavailable_other"}},
        {"analytics", "answer_thread", Kind::Choice, {"main", "worker"}},
        {"remote_config", "values", Kind::Object},
        {"remote_config", "fetch_seconds", Kind::Number},
        {"remote_config", "outcome", Kind::Choice, {"ok", "failure", "canceled", "timeout"}},
        {"remote_config", "activate_outcome", Kind::Choice, {"ok", "failure", "canceled", "timeout"}},
        {"remote_config", "activate_seconds", Kind::Number},
        {"remote_config", "answer_thread", Kind::Choice, {"main", "worker"}},
        {"installations", "outcome", Kind::Choice, {"ok", "failure", "canceled"}},
        {"installations", "token_seconds", Kind::Number},
        {"installations", "answer_thread", Kind::Choice, {"main", "worker"}},
        {"attribution", "network", Kind::Text},
        {"attribution", "attribution_seconds", Kind::Number},
        {"social", "init_seconds", Kind::Number},
        {"ad_mediation", "init_seconds", Kind::Number},
        {"ad_mediation", "load_seconds", Kind::Number},
        {"ad_mediation", "fill_rate", Kind::Number},
        {"ad_mediation", "show_seconds", Kind::Number},
        {"ad_mediation", "display_outcome", Kind::Choice, {"ok", "failure"}},
        {"ad_mediation", "rewarded_watch", Kind::Choice, {"complete", "skip"}},
        {"ad_mediation", "clicks", Kind::Count},
        {"ad_mediation", "revenue", Kind::Number},
        {"ad_mediation", "network", Kind::Text},
        {"ad_mediation", "reward_label", Kind::Text},
        {"ad_mediation", "reward_amount", Kind::Count},
        {"ad_mediation", "error_message", Kind::Text},
        {"ad_mediation", "answer_thread", Kind::Choice, {"main", "worker"}},
        {"device", "platform", Kind::Choice, {"android", "ios"}},
        {"device", "os_version", Kind::Text},
        {"device", "application_identifier", Kind::Text},
        {"device", "tracking_authorization", Kind::Choice, {"authorized", "denied"}},
        {"device", "advertising_id", Kind::Text},
        {"device", "advertising_id_error", Kind::Text},
    };
    return rules;
}

std::string Choices(const Rule& rule) {
    std::string text;
    for (const char* choice : rule.choices) {
        text += text.empty() ? "" : ", ";
        text += choice;
    }
    return text;
}

bool Fits(const Rule& rule, const engine::Json& value, std::string* why) {
    switch (rule.kind) {
        case Kind::Number:
            if (!value.is_number() || value.get<double>() < 0) {
                *why = "must be a number of 0 or more";
                return false;
            }
            return true;
        case Kind::Count:
            // Read as an int by the stand-ins, so a value outside its range would not convert.
            if (!value.is_number() || value.get<double>() < 0 ||
                value.get<double>() > static_cast<double>(std::numeric_limits<int>::max())) {
                *why = "must be a number from 0 to " + std::to_string(std::numeric_limits<int>::max());
                return false;
            }
            return true;
        case Kind::Text:
            if (!value.is_string()) {
                *why = "must be a text";
                return false;
            }
            return true;
        case Kind::Object:
            if (!value.is_object()) {
                *why = "must be an object";
                return false;
            }
            return true;
        case Kind::Choice:
            if (value.is_string()) {
                for (const char* choice : rule.choices) {
                    if (value.get<std::string>() == choice) {
                        return true;
                    }
                }
            }
            *why = "must be one of " + Choices(rule);
            return false;
    }
    return false;
}

// Drops from one layer everything that the stand-ins could not use, reporting each under the file's name.
engine::Json Checked(const std::string& name, engine::Json layer) {
    if (!layer.is_object()) {
        engine::Log::Error("SDK settings " + name + " must hold a JSON object; it is ignored and the defaults stay");
        return engine::Json::object();
    }
    for (auto it = layer.begin(); it != layer.end();) {
        bool known = false;
        for (const Rule& rule : Rules()) {
            known = known || it.key() == rule.section;
        }
        if (known && !it.value().is_object()) {
            engine::Log::Error("SDK settings " + name + ": \"" + it.key() + "\" must be an object; it is ignored");
            it = layer.erase(it);
        } else {
            ++it;
        }
    }
    for (const Rule& rule : Rules()) {
        auto section = layer.find(rule.section);
        if (section == layer.end()) {
            continue;
        }
        auto value = section->find(rule.key);
        if (value == section->end()) {
            continue;
        }
        std::string why;
        if (!Fits(rule, *value, &why)) {
            engine::Log::Error("SDK settings " + name + ": " + rule.section + "." + rule.key + " " + why +
                               "; the earlier value stays");
            section->erase(rule.key);
        }
    }
    return layer;
}

AnswerThread ThreadOf(const engine::Json& j, AnswerThread fallback) {
    if (!j.is_string()) return fallback;
    return j.get<std::string>() == "main" ? AnswerThread::Main : AnswerThread::Worker;
}

TaskOutcome TaskOf(const engine::Json& j, TaskOutcome fallback) {
    if (!j.is_string()) return fallback;
    const auto& text = j.get_ref<const std::string&>();
    if (text == "failure") return TaskOutcome::Failure;
    if (text == "canceled") return TaskOutcome::Canceled;
    return TaskOutcome::Ok;
}

FetchOutcome FetchOf(const engine::Json& j, FetchOutcome fallback) {
    if (!j.is_string()) return fallback;
    const auto& text = j.get_ref<const std::string&>();
    if (text == "failure") return FetchOutcome::Failure;
    if (text == "canceled") return FetchOutcome::Canceled;
    if (text == "timeout") return FetchOutcome::Timeout;
    return FetchOutcome::Ok;
}

std::optional<engine::Json> ReadFile(const std::string& path, bool mustExist) {
    auto file = engine::AtomicFile::Read(path);
    if (file.status == engine::AtomicFile::ReadStatus::Missing) {
        if (mustExist) {
            engine::Log::Error("SDK settings " + path + " cannot be read (it does not exist); the defaults stay");
        }
        return std::nullopt;
    }
    if (file.status == engine::AtomicFile::ReadStatus::Failed) {
        engine::Log::Error("SDK settings " + path + " cannot be read (" + file.error + "); the defaults stay");
        return std::nullopt;
    }
    std::string error;
    auto json = engine::ParseJson(file.data, &error);
    if (!json) {
        engine::Log::Error("SDK settings " + path + " is not valid JSON (" + error + "); it is ignored");
    }
    return json;
}

struct State {
    std::optional<SdkConfig> current;
    std::string overrideFile;
    std::optional<engine::Json> testSettings;
};

State& The() {
    static State state;
    return state;
}

std::vector<std::pair<std::string, engine::Json>> Layers() {
    std::vector<std::pair<std::string, engine::Json>> layers;
    const std::string resourceName = engine::Resources::Root() + "/sdk.json";
    if (engine::Resources::Exists("sdk")) {
        if (auto json = engine::Resources::Load("sdk")) {
            layers.emplace_back(resourceName, std::move(*json));
        } else {
            engine::Log::Error("SDK settings " + resourceName + " is not valid JSON; the built-in defaults stay");
        }
    }
    auto& state = The();
    if (state.testSettings) {
        layers.emplace_back("test settings", *state.testSettings);
        return layers;
    }
    const std::string dataFile = engine::DataDirectory::Path() + "/sdk.json";
    if (auto json = ReadFile(dataFile, false)) {
        layers.emplace_back(dataFile, std::move(*json));
    }
    if (!state.overrideFile.empty()) {
        if (auto json = ReadFile(state.overrideFile, true)) {
            layers.emplace_back(state.overrideFile, std::move(*json));
        }
    }
    return layers;
}

const engine::Json& Member(const engine::Json& raw, const char* section, const char* key) {
    static const engine::Json none;
    auto s = raw.find(section);
    if (s == raw.end() || !s->is_object()) return none;
    auto v = s->find(key);
    return v == s->end() ? none : *v;
}

double NumberOr(const engine::Json& j, double fallback) { return j.is_number() ? j.get<double>() : fallback; }

std::string TextOr(const engine::Json& j, const std::string& fallback) {
    return j.is_string() ? j.get<std::string>() : fallback;
}

}  // namespace

SdkConfig SdkConfig::FromLayers(const std::vector<std::pair<std::string, engine::Json>>& layers) {
    SdkConfig config;
    for (const auto& [name, layer] : layers) {
        config.raw.merge_patch(Checked(name, layer));
    }
    const engine::Json& r = config.raw;

    auto& a = config.analytics;
    a.dependencySeconds = NumberOr(Member(r, "analytics", "dependency_seconds"), a.dependencySeconds);
    a.dependencyStatus = TextOr(Member(r, "analytics", "dependency_status"), a.dependencyStatus);
    a.answerThread = ThreadOf(Member(r, "analytics", "answer_thread"), a.answerThread);

    auto& rc = config.remoteConfig;
    if (const auto& values = Member(r, "remote_config", "values"); values.is_object()) {
        rc.values = values;
    }
    rc.fetchSeconds = NumberOr(Member(r, "remote_config", "fetch_seconds"), rc.fetchSeconds);
    rc.outcome = FetchOf(Member(r, "remote_config", "outcome"), rc.outcome);
    rc.activateOutcome = TaskOf(Member(r, "remote_config", "activate_outcome"), rc.activateOutcome);
    rc.activateHangs = FetchOf(Member(r, "remote_config", "activate_outcome"), FetchOutcome::Ok) == FetchOutcome::Timeout;
    rc.activateSeconds = NumberOr(Member(r, "remote_config", "activate_seconds"), rc.activateSeconds);
    rc.answerThread = ThreadOf(Member(r, "remote_config", "answer_thread"), rc.answerThread);

    auto& in = config.installations;
    in.outcome = TaskOf(Member(r, "installations", "outcome"), in.outcome);
    in.tokenSeconds = NumberOr(Member(r, "installations", "token_seconds"), in.tokenSeconds);
    in.answerThread = ThreadOf(Member(r, "installations", "answer_thread"), in.answerThread);

    auto& at = config.attribution;
    at.network = TextOr(Member(r, "attribution", "network"), at.network);
    at.attributionSeconds = NumberOr(Member(r, "attribution", "attribution_seconds"), at.attributionSeconds);

    config.social.initSeconds = NumberOr(Member(r, "social", "init_seconds"), config.social.initSeconds);
    return config;
}

const engine::Json* SdkConfig::Find(std::string_view section, std::string_view key) const {
    auto s = raw.find(section);
    if (s == raw.end() || !s->is_object()) return nullptr;
    auto v = s->find(key);
    return v == s->end() ? nullptr : &*v;
}

const SdkConfig& SdkConfig::Current() {
    auto& state = The();
    if (!state.current) {
        state.current = FromLayers(Layers());
    }
    return *state.current;
}

void SdkConfig::SetOverrideFile(std::string path) {
    The().overrideFile = std::move(path);
    Reload();
}

void SdkConfig::Reload() { The().current.reset(); }

void SdkConfig::UseSettings(const engine::Json& settings) {
    The().testSettings = settings;
    Reload();
}

void SdkConfig::Reset() {
    auto& state = The();
    state.overrideFile.clear();
    state.testSettings.reset();
    state.current.reset();
}

}  // namespace sdk
