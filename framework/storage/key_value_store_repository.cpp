#include "framework/storage/key_value_store_repository.h"

namespace Corvane::Storages {
namespace {
std::unique_ptr<KeyValueStoreRepository>& DefaultSlot() {
    static std::unique_ptr<KeyValueStoreRepository> repository;
    return repository;
}
uint64_t& Generation() {
    static uint64_t generation = 0;
    return generation;
}
}  // namespace

KeyValueStore& KeyValueStoreRepository::Get(const std::string& name) {
    if (auto it = keyValueStores.find(name); it != keyValueStores.end()) {
        return *it->second;
    }
    auto store = std::make_unique<KeyValueStore>(name, objectStorage);
    store->Load();
    return *keyValueStores.emplace(name, std::move(store)).first->second;
}

KeyValueStoreRepository& KeyValueStoreRepository::Default() {
    auto& repository = DefaultSlot();
    if (!repository) {
        repository = std::make_unique<KeyValueStoreRepository>(ObjectStorage::Default());
    }
    return *repository;
}

void KeyValueStoreRepository::ResetForTests() {
    DefaultSlot().reset();
    ObjectStorage::ResetDefaultForTests();
    ++Generation();
}

uint64_t KeyValueStoreRepository::DefaultGeneration() { return Generation(); }

}  // namespace Corvane::Storages
