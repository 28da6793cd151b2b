#pragma once

#include <optional>
#include <string>

#include "engine/json/json.h"
#include "framework/storage/enc.h"

namespace Corvane::IOUtility {

// Preference values with both the key and the value enciphered, so neither can be read or edited on the device.
// A missing value yields the caller's default. A value that does not decipher or parse yields the default too, and
// is first kept as it is stored under its key + ".unreadable" with an error naming the key, so that no later write
// loses it. Main thread only.
class PlayerPrefs {
public:
    static constexpr const char* TrueString = "1";
    static constexpr const char* FalseString = "0";
    static constexpr const char* UnreadableSuffix = ".unreadable";

    // Store a value in memory; it reaches the disk at the next flush.
    static void SetEncryptedString(const std::string& key, const std::string& value);
    static void SetEncryptedInt(const std::string& key, int value);
    static void SetEncryptedFloat(const std::string& key, float value);
    static void SetEncryptedBool(const std::string& key, bool value);
    template <typename T>
    static void SetEncryptedObject(const std::string& key, const T& value) {
        SetEncryptedString(key, ObjectText(engine::Json(value)));
    }

    // The matching Set, then a flush. False (with an error logged) when the flush failed.
    static bool SaveEncryptedString(const std::string& key, const std::string& value);
    static bool SaveEncryptedInt(const std::string& key, int value);
    static bool SaveEncryptedFloat(const std::string& key, float value);
    static bool SaveEncryptedBool(const std::string& key, bool value);
    template <typename T>
    static bool SaveEncryptedObject(const std::string& key, const T& value) {
        SetEncryptedObject(key, value);
        return Save();
    }

    // Flushes the preference store to disk.
    static bool Save();

    // The stored text; defaultValue when the key is absent, its stored value empty, or it does not decipher.
    static std::string LoadEncryptedString(const std::string& key, const std::string& defaultValue);
    // The parsed value; defaultValue also when the text does not parse.
    static int LoadEncryptedInt(const std::string& key, int defaultValue);
    static float LoadEncryptedFloat(const std::string& key, float defaultValue);
    // defaultValue when absent; otherwise true only for exactly "1".
    static bool LoadEncryptedBool(const std::string& key, bool defaultValue);
    // A T filled from the stored JSON; none when absent, empty or unreadable. A stored field of another type than
    // T's keeps T's value: the record is then kept aside and the fields named in the error.
    template <typename T>
    static std::optional<T> LoadEncryptedObject(const std::string& key) {
        auto json = LoadObjectJson(key);
        if (!json) {
            return std::nullopt;
        }
        T value{};
        from_json(*json, value);
        ReportFieldsNotTaken(key, *json, engine::Json(value));
        return value;
    }

    // The stored text or default; written back with SaveEncryptedString only when it is not empty.
    static std::string LoadAndSaveEncryptedString(const std::string& key, const std::string& defaultValue);
    // The loaded value (or default), written back with the matching Save.
    static int LoadAndSaveEncryptedInt(const std::string& key, int defaultValue);
    static float LoadAndSaveEncryptedFloat(const std::string& key, float defaultValue);
    static bool LoadAndSaveEncryptedBool(const std::string& key, bool defaultValue);

    static bool HasEncryptedKey(const std::string& key);
    // Removes the key and its value, without a flush.
    static void DeleteEncryptedKey(const std::string& key);
    // Removes every preference of the application, enciphered or plain.
    static void DeleteAll();

    // The one cipher of the preferences, derived on first use from the cipher settings.
    static const Enc& Cipher();

private:
    static std::string ObjectText(const engine::Json& json);
    static std::optional<engine::Json> LoadObjectJson(const std::string& key);
    // The deciphered stored text, or none when absent, empty or not decipherable.
    static std::optional<std::string> LoadText(const std::string& key);
    // Copies the stored value under key + ".unreadable" and logs why.
    static void KeepAside(const std::string& key, const std::string& reason);
    // The stored members whose value the record did not take (a field of another type).
    static void ReportFieldsNotTaken(const std::string& key, const engine::Json& stored, const engine::Json& taken);
};

}  // namespace Corvane::IOUtility
