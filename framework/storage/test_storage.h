#pragma once

#include "engine/storage/test_data_directory.h"
#include "framework/storage/data_path.h"
#include "framework/storage/key_value_store_repository.h"
#include "framework/storage/storage_log_level.h"

namespace Corvane::Storages {

// For tests: a fresh data directory with the preferences, the default object storage and every cached key-value
// store forgotten on the way in and out, so no case sees another's files or stores.
class TestStorage {
public:
    TestStorage() { Reset(); }
    ~TestStorage() { Reset(); }
    TestStorage(const TestStorage&) = delete;
    TestStorage& operator=(const TestStorage&) = delete;

    const std::string& Path() const { return directory.Path(); }

private:
    static void Reset() {
        KeyValueStoreRepository::ResetForTests();
        PersistentDataPath::ResetForTests();
        StorageLogLevel::LogLevel = LogLevel::Info;
    }

    engine::TestDataDirectory directory;
};

}  // namespace Corvane::Storages
