#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
}

// The game's only source of visible text: every label is a key looked up at display time in the current language
// (English, Japanese or Simplified Chinese) and set again by a listener whenever the player changes the language.
// Static members only; main thread only.
class LangLocalizer {
public:
    // Platform language codes; any other code reads as English.
    static constexpr int English = 10;
    static constexpr int Japanese = 22;
    static constexpr int ChineseSimplified = 40;
    static constexpr int ChineseTraditional = 41;
    static constexpr int Unknown = 43;

    // One entry of the table: its text in each language.
    struct LangSet {
        LangSet(std::string english, std::string japanese, std::string chinese)
            : English(std::move(english)), Japanese(std::move(japanese)), Chinese(std::move(chinese)) {}

        std::string English;
        std::string Japanese;
        std::string Chinese;
    };

    // The text of id in the current language, composite-formatted with params when there is at least one; the id
    // itself, unformatted, when the table has no such key.
    static std::string Loc(std::string_view id, const std::vector<std::string>& params);
    static std::string Loc(std::string_view id) { return Loc(id, std::vector<std::string>{}); }
    template <typename... Params>
        requires(sizeof...(Params) > 0 && (std::convertible_to<const Params&, std::string_view> && ...))
    static std::string Loc(std::string_view id, const Params&... params) {
        return Loc(id, std::vector<std::string>{std::string(std::string_view(params))...});
    }

    // Runs action now and after every later language change, in the order listeners were added.
    static void AddActiveChangeListener(std::function<void()> action);
    // The same, for a listener that belongs to owner: it is dropped once owner is destroyed.
    static void AddActiveChangeListener(const engine::Object& owner, std::function<void()> action);

    // The language to use: the player's stored choice, else the device's language when it is Japanese or
    // Simplified Chinese, else English.
    static int GetLang();
    // Stores the player's choice, switches to it and tells the listeners.
    static void SetLangByUser(int code);
    // The language in use, as a platform language code.
    static int CurrentLanguage();

    // Adds the three entries chosen by remote switches, as the settings manager holds them (the code defaults
    // when there is none). Once per process; the fetched tuning values must be in place before it runs.
    static void SetupRemoteConfigLocalizations();
    static void SetupRemoteConfigLocalizations(bool correctHighestPositionName, bool changeBlowingText,
                                               int postgameAdButtonTextVariation);

    static bool HasKey(std::string_view id);
    static size_t Count();

    // Rebuilds the table as at first use, forgets every listener and reads the language again; for tests.
    static void ResetForTests();

    // The device's language as a platform language code (two-letter code, or a region or script form for
    // Chinese).
    static int SystemLanguageCode();
};
