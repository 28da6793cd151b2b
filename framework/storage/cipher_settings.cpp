#include "framework/storage/cipher_settings.h"

#include <algorithm>

#include "engine/log/log.h"

namespace Corvane::IOUtility {
namespace {

bool IsLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool IsPrintable(char c) {
    return c > ' ' && c < 0x7F;
}

void Check(const std::string& value, size_t length, bool (*allowed)(char), const char* name) {
    if (value.size() != length || !std::all_of(value.begin(), value.end(), allowed)) {
        engine::Log::Error(std::string("CipherSettings: ") + name + " is missing or malformed; stored values " +
                           "written under it cannot be read by a correct installation");
    }
}

}  // namespace

void CipherSettings::Init() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    Check(preferencePassword, kPreferencePasswordLength, IsLetterOrDigit, "preferencePassword");
    Check(preferenceSalt, kPreferenceSaltLength, IsLetterOrDigit, "preferenceSalt");
    Check(objectStoragePassword, kObjectStoragePasswordLength, IsPrintable, "objectStoragePassword");
}

}  // namespace Corvane::IOUtility
