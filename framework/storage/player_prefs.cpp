/*
 * Keeps typed preferences in the engine's PreferenceStore with both name and value enciphered.
 * Setters turn a value into text and pass it to SetEncryptedString, and the Save variants then
 * call Save as well. Loaders get their text from LoadText and parse it; when a stored value cannot
 * be used, KeepAside copies it under a second name before anything can overwrite it. Lookups
 * encipher the name again, so one name must give the same enciphered text each time, under the
 * same settings.
 */
#include "framework/storage/player_prefs.h"

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/storage/preference_store.h"
#include "engine/text/number_text.h"
#include "framework/storage/cipher_settings.h"

namespace Corvane::IOUtility {

// Built once, on the first call, so the password and salt must be in place before any preference
// is touched; later changes to the settings do not reach this cipher.
const Enc& PlayerPrefs::Cipher() {
    static const Enc enc = [] {
        const auto& settings = CipherSettings::Instance();
        return Enc(settings.preferencePassword, settings.preferenceSalt);
    }();
    return enc;
}

void PlayerPrefs::SetEncryptedString(const std::string& key, const std::string& value) {
    const Enc& enc = Cipher();
    engine::PreferenceStore::SetString(enc.EncryptString(key), enc.EncryptString(value));
}

void PlayerPrefs::SetEncryptedInt(const std::string& key, int value) {
    SetEncryptedString(key, engine::FormatInt(value));
}

void PlayerPrefs::SetEncryptedFloat(const std::string& key, float value) {
    SetEncryptedString(key, engine::FormatFloat(value));
}

void PlayerPrefs::SetEncryptedBool(const std::string& key, bool value) {
    SetEncryptedString(key, value ? TrueString : FalseString);
}

bool PlayerPrefs::SaveEncryptedString(const std::string& key, const std::string& value) {
    SetEncryptedString(key, value);
    return Save();
}

bool PlayerPrefs::SaveEncryptedInt(const std::string& key, int value) {
    SetEncryptedInt(key, value);
    return Save();
}

bool PlayerPrefs::SaveEncryptedFloat(const std::string& key, float value) {
    SetEncryptedFloat(key, value);
    return Save();
}

bool PlayerPrefs::SaveEncryptedBool(const std::string& key, bool value) {
    SetEncryptedBool(key, value);
    return Save();
}

bool PlayerPrefs::Save() {
    return engine::PreferenceStore::Save();
}

std::optional<std::string> PlayerPrefs::LoadText(const std::string& key) {
    const Enc& enc = Cipher();
    std::string stored = engine::PreferenceStore::GetString(enc.EncryptString(key), "");
    // An absent key and an empty stored text both count as no value, with no log entry and no
    // copy.
    if (stored.empty()) {
        return std::nullopt;
    }
    auto text = enc.DecryptString(stored);
    if (!text) {
        // Damaged or written under other settings: the caller's default stands in.
        KeepAside(key, "cannot be deciphered");
    }
    return text;
}

// Copies the stored text still enciphered, so it works even when the value cannot be deciphered.
// The original entry stays until the next set, which means each further load of it makes the same
// copy again, and a later bad value under this key replaces the earlier copy.
void PlayerPrefs::KeepAside(const std::string& key, const std::string& reason) {
    const Enc& enc = Cipher();
    const std::string aside = key + UnreadableSuffix;
    engine::PreferenceStore::SetString(enc.EncryptString(aside),
                                       engine::PreferenceStore::GetString(enc.EncryptString(key), ""));
    // Saving at once gets the copy written without waiting for the caller's next save; the log
    // wording depends on whether that worked.
    const bool saved = Save();
    engine::Log::Error(engine::Format("The preference {0} {1}; its default is used and the stored value is {2}", key,
                                      reason, saved ? "kept as " + aside : "to be kept as " + aside));
}

void PlayerPrefs::ReportFieldsNotTaken(const std::string& key, const engine::Json& stored, const engine::Json& taken) {
    if (!stored.is_object() || !taken.is_object()) {
        return;
    }
    std::string fields;
    // Only fields present on both sides are compared. With stored {"a":"x","b":2} and taken
    // {"a":0,"b":2,"c":1} the list is "a": b agrees, and c is skipped because the stored object
    // never had it.
    for (const auto& [name, value] : taken.items()) {
        auto it = stored.find(name);
        if (it != stored.end() && *it != value) {
            fields += (fields.empty() ? "" : ", ") + name;
        }
    }
    if (!fields.empty()) {
        KeepAside(key, "holds a value of another type in " + fields);
    }
}

std::string PlayerPrefs::LoadEncryptedString(const std::string& key, const std::string& defaultValue) {
    auto text = LoadText(key);
    return text ? *text : defaultValue;
}

int PlayerPrefs::LoadEncryptedInt(const std::string& key, int defaultValue) {
    int value = defaultValue;
    if (auto text = LoadText(key); text && !engine::TryParseInt(*text, value)) {
        // Restores the default whatever the failed parse left in value. When there is no text, the
        // parse is skipped and value is still the default.
        value = defaultValue;
        KeepAside(key, "is not a whole number");
    }
    return value;
}

float PlayerPrefs::LoadEncryptedFloat(const std::string& key, float defaultValue) {
    float value = defaultValue;
    if (auto text = LoadText(key); text && !engine::TryParseFloat(*text, value)) {
        value = defaultValue;
        KeepAside(key, "is not a number");
    }
    return value;
}

bool PlayerPrefs::LoadEncryptedBool(const std::string& key, bool defaultValue) {
    auto text = LoadText(key);
    if (!text) {
        return defaultValue;
    }
    if (*text != TrueString && *text != FalseString) {
        KeepAside(key, "is neither " + std::string(TrueString) + " nor " + FalseString);
    }
    return *text == TrueString;
}

// Invalid UTF-8 becomes U+FFFD; with the strict handler dump would throw instead.
std::string PlayerPrefs::ObjectText(const engine::Json& json) {
    return json.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::optional<engine::Json> PlayerPrefs::LoadObjectJson(const std::string& key) {
    auto text = LoadText(key);
    if (!text) {
        return std::nullopt;
    }
    std::string error;
    auto json = engine::ParseJson(*text, &error);
    // Text such as 5 or [1] parses but has no fields to read, so it is kept aside like broken
    // JSON, with its own reason in the log.
    if (!json || !json->is_object()) {
        KeepAside(key, engine::Format("is not a JSON object ({0})", json ? "another JSON value" : error));
        return std::nullopt;
    }
    return json;
}

std::string PlayerPrefs::LoadAndSaveEncryptedString(const std::string& key, const std::string& defaultValue) {
    std::string value = LoadEncryptedString(key, defaultValue);
    // An empty result is not written, so asking for an absent key with an empty default leaves it
    // absent. The whole-number variant below has no such test and stores even 0.
    if (!value.empty()) {
        SaveEncryptedString(key, value);
    }
    return value;
}

int PlayerPrefs::LoadAndSaveEncryptedInt(const std::string& key, int defaultValue) {
    int value = LoadEncryptedInt(key, defaultValue);
    // Stores the default when the key was absent, so HasEncryptedKey is true afterwards. If the
    // old value was unreadable this overwrites it, which loses nothing because the load has
    // already copied it aside.
    SaveEncryptedInt(key, value);
    return value;
}

float PlayerPrefs::LoadAndSaveEncryptedFloat(const std::string& key, float defaultValue) {
    float value = LoadEncryptedFloat(key, defaultValue);
    SaveEncryptedFloat(key, value);
    return value;
}

bool PlayerPrefs::LoadAndSaveEncryptedBool(const std::string& key, bool defaultValue) {
    bool value = LoadEncryptedBool(key, defaultValue);
    SaveEncryptedBool(key, value);
    return value;
}

// Looks for the name only and does not decipher the value, so a key can be present here and still
// load as its default.
bool PlayerPrefs::HasEncryptedKey(const std::string& key) {
    return engine::PreferenceStore::HasKey(Cipher().EncryptString(key));
}

// Does not call Save, and a copy kept under the name with UnreadableSuffix stays in the store.
void PlayerPrefs::DeleteEncryptedKey(const std::string& key) {
    engine::PreferenceStore::DeleteKey(Cipher().EncryptString(key));
}

// Not limited to the enciphered entries: the whole PreferenceStore is cleared, including keys set
// by other code.
void PlayerPrefs::DeleteAll() {
    engine::PreferenceStore::DeleteAll();
}

}  // namespace Corvane::IOUtility
