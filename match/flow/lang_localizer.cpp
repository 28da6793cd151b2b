#include "match/flow/lang_localizer.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "match/flow/lang_preference.h"
#include "match/flow/lang_table.h"
#include "match/flow/setting_manager.h"

namespace {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct Listener {
    std::function<void()> action;
    // Empty for a listener without an owner; otherwise the owner's handle, emptied when it is destroyed.
    std::shared_ptr<engine::ObjectHandle> owner;
    bool hasOwner = false;

    bool Alive() const {
        return !hasOwner || (owner && owner->target && !owner->target->IsDestroying());
    }
};

struct Localizer {
    std::unordered_map<std::string, LangLocalizer::LangSet, TextHash, std::equal_to<>> langMap;
    int currentLanguage = LangLocalizer::English;
    std::vector<Listener> listeners;
    bool remoteEntriesAdded = false;

    Localizer() { Build(); }

    void Build() {
        langMap.clear();
        listeners.clear();
        remoteEntriesAdded = false;
        currentLanguage = LangLocalizer::GetLang();
        const auto rows = BuiltInLangTable();
        langMap.reserve(rows.size() + 3);
        for (const LangTableEntry& row : rows) {
            Add(row.key, LangLocalizer::LangSet(row.english, row.japanese, row.chinese));
        }
    }

    // A key that is already present is a fault of the table itself.
    void Add(std::string key, LangLocalizer::LangSet texts) {
        if (!langMap.emplace(key, std::move(texts)).second) {
            throw std::invalid_argument("the text table already holds the key " + key);
        }
    }

    void RaiseChanged() {
        std::erase_if(listeners, [](const Listener& l) { return !l.Alive(); });
        if (listeners.empty()) {
            return;
        }
        // Listeners added while this runs hear the next change, not this one.
        const auto snapshot = listeners;
        for (const Listener& listener : snapshot) {
            if (listener.Alive() && listener.action) {
                listener.action();
            }
        }
    }
};

Localizer& Instance() {
    static Localizer localizer;
    return localizer;
}

const std::string& TextIn(const LangLocalizer::LangSet& texts, int language) {
    switch (language) {
        case LangLocalizer::Japanese:
            return texts.Japanese;
        case LangLocalizer::ChineseSimplified:
            return texts.Chinese;
        default:
            return texts.English;
    }
}

}  // namespace

std::string LangLocalizer::Loc(std::string_view id, const std::vector<std::string>& params) {
    Localizer& localizer = Instance();
    auto found = localizer.langMap.find(id);
    if (found == localizer.langMap.end()) {
        return std::string(id);
    }
    const std::string& text = TextIn(found->second, localizer.currentLanguage);
    if (params.empty()) {
        return text;
    }
    return engine::detail::FormatIndexed(text, params.data(), params.size());
}

void LangLocalizer::AddActiveChangeListener(std::function<void()> action) {
    if (!action) {
        return;
    }
    Instance().listeners.push_back(Listener{action, nullptr, false});
    action();
}

void LangLocalizer::AddActiveChangeListener(const engine::Object& owner, std::function<void()> action) {
    if (!action) {
        return;
    }
    Instance().listeners.push_back(Listener{action, owner.Handle(), true});
    action();
}

int LangLocalizer::GetLang() {
    if (LangPreference::HasChoice()) {
        return LangPreference::Choice();
    }
    const int system = SystemLanguageCode();
    if (system == Japanese || system == ChineseSimplified) {
        return system;
    }
    return English;
}

void LangLocalizer::SetLangByUser(int code) {
    Localizer& localizer = Instance();
    LangPreference::SetChoice(code);
    localizer.currentLanguage = GetLang();
    localizer.RaiseChanged();
}

int LangLocalizer::CurrentLanguage() { return Instance().currentLanguage; }

void LangLocalizer::SetupRemoteConfigLocalizations() {
    if (!SettingManager::IsInstantiated()) {
        SetupRemoteConfigLocalizations(false, false, 0);
        return;
    }
    const SettingManager& settings = SettingManager::Instance();
    SetupRemoteConfigLocalizations(settings.CorrectHighestPositionName(), settings.ChangeBlowingText(),
                                   settings.PostgameAdButtonTextVariation());
}

void LangLocalizer::SetupRemoteConfigLocalizations(bool correctHighestPositionName, bool changeBlowingText,
                                                   int postgameAdButtonTextVariation) {
    engine::Log::Info("SetupRemoteConfigLocalizations()");
    Localizer& localizer = Instance();
    if (localizer.remoteEntriesAdded) {
        engine::Log::Error("SetupRemoteConfigLocalizations() runs once per process; the texts stay as they are");
        return;
    }
    localizer.remoteEntriesAdded = true;
    localizer.Add("statistics.bestorder",
                  LangSet(correctHighestPositionName ? "Highest position" : "Highest rank", "いままでで最高の順位",
                          "最高排名"));
    localizer.Add("ingame.blowing", LangSet(changeBlowingText ? "Blew away!" : "Blowing!", "ぶっとばし！", "弹飞！"));
    switch (postgameAdButtonTextVariation) {
        case 1:
            localizer.Add("result.expbonus", LangSet("Double EXP!", "EXPを２倍", "EXP双倍"));
            break;
        case 2:
            localizer.Add("result.expbonus", LangSet("EXP Bonus!", "EXPボーナス", "EXP奖励"));
            break;
        case 3:
            localizer.Add("result.expbonus", LangSet("Double EXP Bonus!", "EXP倍増ボーナス", "EXP翻倍奖励"));
            break;
        case 4:
            localizer.Add("result.expbonus", LangSet("Get Extra EXP!", "追加EXPプレゼント", "额外EXP礼包"));
            break;
        default:
            break;
    }
}

bool LangLocalizer::HasKey(std::string_view id) {
    const auto& map = Instance().langMap;
    return map.find(id) != map.end();
}

size_t LangLocalizer::Count() { return Instance().langMap.size(); }

void LangLocalizer::ResetForTests() { Instance().Build(); }

int LangLocalizer::SystemLanguageCode() {
    const std::string& code = engine::Platform::Values().systemLanguage;
    auto is = [&code](std::string_view prefix) { return code.rfind(prefix, 0) == 0; };
    if (is("ja")) {
        return Japanese;
    }
    if (is("zh")) {
        // Traditional Chinese is written zh-Hant, or named by the regions that use it.
        if (is("zh-Hant") || is("zh_Hant") || is("zh-TW") || is("zh_TW") || is("zh-HK") || is("zh_HK") ||
            is("zh-MO") || is("zh_MO")) {
            return ChineseTraditional;
        }
        return ChineseSimplified;
    }
    if (is("en")) {
        return English;
    }
    return Unknown;
}
