#pragma once

#include <string>
#include <string_view>

#include "engine/json/json.h"
#include "framework/core/settings_object.h"

namespace Corvane::IOUtility {

// The passwords and salt of the enciphered preferences and object files. Fixed for the life of an installation:
// what one set enciphered only the same set can read.
class CipherSettings : public SettingsObject<CipherSettings> {
public:
    static constexpr std::string_view TypeName = "CipherSettings";
    static constexpr size_t kPreferencePasswordLength = 24;
    static constexpr size_t kPreferenceSaltLength = 24;
    static constexpr size_t kObjectStoragePasswordLength = 20;

    std::string preferencePassword;     // 24 ASCII letters and digits
    std::string preferenceSalt;         // 24 ASCII letters and digits
    std::string objectStoragePassword;  // 20 ASCII letters, digits and punctuation

    // Logs an error when a value is missing or malformed: values enciphered under it could not be read elsewhere.
    void Init() override;

    TUNDRIX_JSON_FIELDS(CipherSettings, preferencePassword, preferenceSalt, objectStoragePassword)
};

}  // namespace Corvane::IOUtility
