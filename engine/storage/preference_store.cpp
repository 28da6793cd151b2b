#include "engine/storage/preference_store.h"

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_path.h"

namespace engine {
namespace {

struct Store {
    bool loaded = false;
    bool dirty = false;
    bool saveFailed = false;  // the last Save could not write the file
    // Sorted, so the same content always gives the same file.
    std::map<std::string, std::string> values;
};

Store& State() {
    static Store store;
    return store;
}

// The values of a well-formed file; none when it is not an object of texts.
std::optional<std::map<std::string, std::string>> ParseStore(const std::string& text, std::string* reason) {
    auto json = ParseJson(text, reason);
    if (!json) {
        return std::nullopt;
    }
    if (!json->is_object()) {
        *reason = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : json->items()) {
        if (!value.is_string()) {
            *reason = "the value of a key is not a text";
            return std::nullopt;
        }
        values[key] = value.get<std::string>();
    }
    return values;
}

Store& Loaded() {
    Store& store = State();
    if (store.loaded) {
        return store;
    }
    store.loaded = true;
    store.dirty = false;
    store.values.clear();
    std::string path = PreferenceStore::FilePath();
    auto file = AtomicFile::Read(path);
    if (file.status == AtomicFile::ReadStatus::Missing) {
        return store;
    }
    std::string reason = file.error;
    if (file.status == AtomicFile::ReadStatus::Ok) {
        if (auto values = ParseStore(file.data, &reason)) {
            store.values = std::move(*values);
            return store;
        }
    }
    // Keep the unreadable file for whoever can mend it; the store starts empty and a save writes a new one.
    std::string moveError;
    if (auto aside = AtomicFile::MoveAside(path, &moveError)) {
        Log::Warning("The preference file " + path + " cannot be read (" + reason + "); it is kept as " + *aside +
                     " and the preferences start empty");
    } else {
        Log::Error("The preference file " + path + " cannot be read (" + reason + ") nor moved aside (" + moveError +
                   "); the preferences start empty");
    }
    return store;
}

}  // namespace

std::string PreferenceStore::FilePath() {
    return DataDirectory::Path() + "/" + FileName;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Store& store = Loaded();
    auto [it, inserted] = store.values.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value) {
            return;
        }
        it->second = value;
    }
    store.dirty = true;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    const Store& store = Loaded();
    auto it = store.values.find(key);
    return it == store.values.end() ? defaultValue : it->second;
}

bool PreferenceStore::HasKey(const std::string& key) {
    return Loaded().values.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (Loaded().values.erase(key) != 0) {
        State().dirty = true;
    }
}

void PreferenceStore::DeleteAll() {
    Store& store = Loaded();
    if (!store.values.empty()) {
        store.values.clear();
        store.dirty = true;
    }
}

bool PreferenceStore::Save() {
    Store& store = Loaded();
    if (!store.dirty) {
        return true;
    }
    Json json = Json::object();
    for (const auto& [key, value] : store.values) {
        json[key] = value;
    }
    // Texts are bytes to this store: an invalid UTF-8 sequence is written as U+FFFD rather than failing the save.
    std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::error_code ec;
    std::filesystem::create_directories(DataDirectory::Path(), ec);
    std::string error;
    if (!AtomicFile::Replace(FilePath(), text, &error)) {
        Log::Error("The preferences could not be saved (the next save tries again): " + error);
        store.saveFailed = true;
        return false;
    }
    store.dirty = false;
    store.saveFailed = false;
    return true;
}

bool PreferenceStore::SaveFailed() {
    const Store& store = State();
    return store.saveFailed && store.dirty;
}

void PreferenceStore::ResetForTests() {
    Store& store = State();
    store.loaded = false;
    store.dirty = false;
    store.saveFailed = false;
    store.values.clear();
}

}  // namespace engine
