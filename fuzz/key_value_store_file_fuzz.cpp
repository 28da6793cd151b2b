// Key-value store files as found on a device: whatever the bytes, the store loads, and a file it cannot read leaves
// it empty with the file kept aside. The first byte chooses whether the rest is the file itself or the text that gets
// enciphered into it, so the fuzzer reaches the JSON reading as well as the deciphering.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/storage/cipher_settings.h"
#include "framework/storage/key_value_store.h"
#include "framework/storage/key_value_store_repository.h"
#include "framework/storage/object_storage.h"
#include "fuzz/fuzz_data_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Corvane::Storages;
    FuzzDataDirectory();
    if (size == 0) {
        return 0;
    }
    // One storage for the whole run: its key is derived once.
    static ObjectStorage storage;
    std::string directory = FuzzDataDirectory() + "/ObjectStorage";
    std::error_code ec;
    std::filesystem::remove_all(directory, ec);
    std::filesystem::create_directories(directory, ec);

    static const Corvane::Enc enc(Corvane::IOUtility::CipherSettings::Instance().objectStoragePassword,
                                  "ObjectStorage");
    std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        content = enc.EncryptString(content);
    }
    std::ofstream(directory + "/DefaultKVS", std::ios::binary) << content;

    KeyValueStoreRepository repository(storage);
    KeyValueStore& store = repository.Get("DefaultKVS");
    bool keptAside = std::filesystem::exists(directory + "/DefaultKVS.corrupt");
    if (keptAside && !store.Keys().empty()) {
        abort();  // an unreadable file must leave the store empty
    }
    for (const auto& key : store.Keys()) {
        store.GetInt(key, 0);
        store.GetFloat(key, 0);
        store.GetBool(key, false);
        store.Get<int64_t>(key);
        store.Get<double>(key);
    }
    // What was read saves again and reads back the same.
    std::vector<std::string> keys = store.Keys();
    if (std::find(keys.begin(), keys.end(), "fuzz") == keys.end()) {
        keys.push_back("fuzz");
    }
    store.Set("fuzz", 1);
    KeyValueStoreRepository fresh(storage);
    if (fresh.Get("DefaultKVS").Keys() != keys) {
        abort();
    }
    return 0;
}
