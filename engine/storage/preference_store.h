#pragma once

#include <string>

namespace engine {

// The platform's preference store: a persistent map from text keys to text values, kept as one JSON file in the
// data directory. Read on first use; changes stay in memory until Save. Main thread only.
class PreferenceStore {
public:
    static constexpr const char* FileName = "prefs.json";

    static void SetString(const std::string& key, const std::string& value);
    // The stored text, or defaultValue when the key is absent.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Removes every key (the change reaches the disk at the next Save).
    static void DeleteAll();

    // Writes the store when it changed since it was read or last written. False (and an error logged) when the file
    // could not be written; the changes then stay in memory and the next Save tries again.
    static bool Save();

    // True while the last Save failed and its changes are still only in memory.
    static bool SaveFailed();

    // The store's file in the current data directory.
    static std::string FilePath();

    // Forgets the content without saving, so the next use reads the file of the current data directory again.
    static void ResetForTests();
};

}  // namespace engine
