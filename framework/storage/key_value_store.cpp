#include "framework/storage/key_value_store.h"

#include <stdexcept>

#include "framework/storage/key_value_store_repository.h"

namespace Corvane::Storages {

KeyValueStore::KeyValueStore(std::string key, ObjectStorage& storage) : key(std::move(key)), storage(storage) {
    ObjectStorage::CheckName(this->key, "store name");
}

KeyValueStore& KeyValueStore::Get(const std::string& name) {
    return KeyValueStoreRepository::Default().Get(name);
}

const std::string* KeyValueStore::Find(const std::string& key) const {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &keyValues[it->second].second;
}

void KeyValueStore::Put(const std::string& key, std::string text) {
    auto it = index.find(key);
    if (it == index.end()) {
        index.emplace(key, keyValues.size());
        keyValues.emplace_back(key, std::move(text));
    } else {
        keyValues[it->second].second = std::move(text);
    }
    isDirty = true;
    if (autoSave) {
        Save();
    }
}

void KeyValueStore::LogParseError(const std::string& key, const char* type) {
    engine::Log::Error(engine::Format("The value of key:{0} cannot be parsed as {1}", key, type));
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    int32_t value = defaultValue;
    if (const std::string* text = Find(key)) {
        engine::TryParseInt(*text, value);
    }
    return value;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    float value = defaultValue;
    if (const std::string* text = Find(key)) {
        engine::TryParseFloat(*text, value);
    }
    return value;
}

bool KeyValueStore::GetBool(const std::string& key, bool defaultValue) const {
    bool value = defaultValue;
    if (const std::string* text = Find(key)) {
        engine::TryParseBool(*text, value);
    }
    return value;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const std::string* text = Find(key);
    return text ? *text : defaultValue;
}

bool KeyValueStore::Remove(const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) {
        return false;
    }
    size_t position = it->second;
    index.erase(it);
    keyValues.erase(keyValues.begin() + static_cast<std::ptrdiff_t>(position));
    for (size_t i = position; i < keyValues.size(); ++i) {
        index[keyValues[i].first] = i;
    }
    isDirty = true;
    if (autoSave) {
        Save();
    }
    return true;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(keyValues.size());
    for (const auto& pair : keyValues) {
        keys.push_back(pair.first);
    }
    return keys;
}

bool KeyValueStore::Save() {
    if (!isDirty) {
        return true;
    }
    if (!storage.Save(key, *this)) {
        engine::Log::Error("The key-value store " + key + " could not be saved; its changes are kept in memory");
        return false;
    }
    isDirty = false;
    return true;
}

void KeyValueStore::Load() {
    if (isDirty) {
        engine::Log::Warning(engine::Format("KVS:{0} is marked dirty", key));
    }
    storage.Overwrite(key, *this);
    isDirty = false;
}

void KeyValueStore::SetMultiKeysScope(const std::function<void()>& action) {
    if (!autoSave) {
        action();
        Save();
        return;
    }
    // AutoSave comes back on even when the action throws.
    struct Restore {
        KeyValueStore& store;
        ~Restore() { store.autoSave = true; }
    } restore{*this};
    autoSave = false;
    action();
    Save();
}

void KeyValueStore::RemoveAll() {
    engine::Log::Info("Remove all keys of KVS:" + key);
    keyValues.clear();
    index.clear();
    storage.Remove(key);
    isDirty = false;
}

void KeyValueStore::ReplaceContent(std::vector<std::pair<std::string, std::string>> pairs) {
    keyValues.clear();
    index.clear();
    for (auto& [k, v] : pairs) {
        auto it = index.find(k);
        if (it == index.end()) {
            index.emplace(k, keyValues.size());
            keyValues.emplace_back(std::move(k), std::move(v));
        } else {
            keyValues[it->second].second = std::move(v);  // a repeated key: the later value wins
        }
    }
}

void to_json(engine::Json& j, const KeyValueStore& store) {
    engine::Json keys = engine::Json::array();
    engine::Json values = engine::Json::array();
    for (const auto& [k, v] : store.keyValues) {
        keys.push_back(k);
        values.push_back(v);
    }
    j = engine::Json::object();
    j["keys"] = std::move(keys);
    j["values"] = std::move(values);
}

void from_json(const engine::Json& j, KeyValueStore& store) {
    auto texts = [&j](const char* name) {
        std::vector<std::string> list;
        auto it = j.find(name);
        if (it == j.end()) {
            return list;  // a missing list is an empty one
        }
        if (!it->is_array()) {
            throw std::invalid_argument(std::string("\"") + name + "\" is not a list");
        }
        for (const auto& item : *it) {
            if (!item.is_string()) {
                throw std::invalid_argument(std::string("\"") + name + "\" holds something other than a text");
            }
            list.push_back(item.get<std::string>());
        }
        return list;
    };
    std::vector<std::string> keys = texts("keys");
    std::vector<std::string> values = texts("values");
    if (keys.size() != values.size()) {
        throw std::invalid_argument("the store holds " + std::to_string(keys.size()) + " keys but " +
                                    std::to_string(values.size()) + " values");
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        pairs.emplace_back(std::move(keys[i]), std::move(values[i]));
    }
    store.ReplaceContent(std::move(pairs));
}

}  // namespace Corvane::Storages
