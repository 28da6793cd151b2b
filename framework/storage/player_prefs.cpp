#include "framework/storage/player_prefs.h"

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/storage/preference_store.h"
#include "engine/text/number_text.h"
#include "framework/storage/cipher_settings.h"

namespace Corvane::IOUtility {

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
    if (stored.empty()) {
        return std::nullopt;
    }
    auto text = enc.DecryptString(stored);
    if (!text) {
        // Damaged or written under other settings: the caller's default stands in, and the value stays stored.
        engine::Log::Warning(engine::Format("The preference {0} cannot be deciphered; its default is used", key));
    }
    return text;
}

std::string PlayerPrefs::LoadEncryptedString(const std::string& key, const std::string& defaultValue) {
    auto text = LoadText(key);
    return text ? *text : defaultValue;
}

int PlayerPrefs::LoadEncryptedInt(const std::string& key, int defaultValue) {
    int value = defaultValue;
    if (auto text = LoadText(key)) {
        engine::TryParseInt(*text, value);
    }
    return value;
}

float PlayerPrefs::LoadEncryptedFloat(const std::string& key, float defaultValue) {
    float value = defaultValue;
    if (auto text = LoadText(key)) {
        engine::TryParseFloat(*text, value);
    }
    return value;
}

bool PlayerPrefs::LoadEncryptedBool(const std::string& key, bool defaultValue) {
    auto text = LoadText(key);
    return text ? *text == TrueString : defaultValue;
}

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
    if (!json || !json->is_object()) {
        engine::Log::Warning(engine::Format("The preference {0} is not a JSON object ({1}); none is used", key,
                                            json ? "another JSON value" : error));
        return std::nullopt;
    }
    return json;
}

std::string PlayerPrefs::LoadAndSaveEncryptedString(const std::string& key, const std::string& defaultValue) {
    std::string value = LoadEncryptedString(key, defaultValue);
    if (!value.empty()) {
        SaveEncryptedString(key, value);
    }
    return value;
}

int PlayerPrefs::LoadAndSaveEncryptedInt(const std::string& key, int defaultValue) {
    int value = LoadEncryptedInt(key, defaultValue);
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

bool PlayerPrefs::HasEncryptedKey(const std::string& key) {
    return engine::PreferenceStore::HasKey(Cipher().EncryptString(key));
}

void PlayerPrefs::DeleteEncryptedKey(const std::string& key) {
    engine::PreferenceStore::DeleteKey(Cipher().EncryptString(key));
}

void PlayerPrefs::DeleteAll() {
    engine::PreferenceStore::DeleteAll();
}

}  // namespace Corvane::IOUtility
