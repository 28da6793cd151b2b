// Stored preference values as found on a device: whatever the bytes, loading gives a value or the caller's default,
// never a crash.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/storage/preference_store.h"
#include "framework/storage/cipher_settings.h"
#include "framework/storage/player_prefs.h"
#include "fuzz/fuzz_data_directory.h"

namespace {

struct Record {
    int count = 0;
    std::string name;
    TUNDRIX_JSON_FIELDS(Record, count, name)
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Corvane::IOUtility::PlayerPrefs;
    FuzzDataDirectory();
    std::string stored(reinterpret_cast<const char*>(data), size);
    const Corvane::Enc& enc = PlayerPrefs::Cipher();
    engine::PreferenceStore::SetString(enc.EncryptString("value"), stored);

    auto plain = enc.DecryptString(stored);
    int number = PlayerPrefs::LoadEncryptedInt("value", 7);
    float fraction = PlayerPrefs::LoadEncryptedFloat("value", 0.5f);
    bool flag = PlayerPrefs::LoadEncryptedBool("value", true);
    std::string text = PlayerPrefs::LoadEncryptedString("value", "default");
    auto record = PlayerPrefs::LoadEncryptedObject<Record>("value");

    // What does not decipher is absent: every load gives its default.
    if (!stored.empty() && !plain) {
        if (number != 7 || fraction != 0.5f || !flag || text != "default" || record) {
            abort();
        }
    }
    if (plain && text != *plain) {
        abort();
    }
    engine::PreferenceStore::DeleteAll();
    return 0;
}
