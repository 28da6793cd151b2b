#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/storage/key_value_store.h"
#include "framework/storage/object_storage.h"

namespace Corvane::Storages {

class IKeyValueStoreRepository {
public:
    virtual ~IKeyValueStoreRepository() = default;
    // The store of that name; the same object on every call.
    virtual KeyValueStore& Get(const std::string& name) = 0;
};

// Keeps one store object per name for the life of the process, so each store's file is read once.
class KeyValueStoreRepository : public IKeyValueStoreRepository {
public:
    explicit KeyValueStoreRepository(ObjectStorage& objectStorage) : objectStorage(objectStorage) {}

    KeyValueStore& Get(const std::string& name) override;

    // The repository behind KeyValueStore::Get, created on first use over ObjectStorage::Default().
    static KeyValueStoreRepository& Default();
    // Forgets every store and the default object storage, so the next Get reads the current data directory.
    // References to stores handed out before are no longer valid.
    static void ResetForTests();
    // Grows at every ResetForTests: whoever keeps stores of the default repository across calls compares it to
    // know when to fetch them again.
    static uint64_t DefaultGeneration();

private:
    ObjectStorage& objectStorage;
    std::unordered_map<std::string, std::unique_ptr<KeyValueStore>> keyValueStores;
};

}  // namespace Corvane::Storages
