#pragma once

#include <concepts>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json.h"
#include "framework/storage/data_path.h"
#include "framework/storage/enc.h"

namespace Corvane::Storages {

// A type that names itself for the keyless overloads: static constexpr std::string_view FullName.
template <typename T>
concept NamedStorable = requires {
    { T::FullName } -> std::convertible_to<std::string_view>;
};

// One object per file as compact JSON, enciphered by default, under root / dir / key. Main thread only.
// A key and the directory name are file names: one that would leave the directory is an invalid argument.
class ObjectStorage {
public:
    static constexpr std::string_view DefaultDirName = "ObjectStorage";

    explicit ObjectStorage(std::string dir = std::string(DefaultDirName),
                           std::shared_ptr<const Storages::DataPath> dataPath = nullptr);

    // The shared storage over "ObjectStorage" in the persistent data directory, created on first use.
    static ObjectStorage& Default();
    // Tests reset through KeyValueStoreRepository::ResetForTests, which also drops the stores built over this one.
    static void ResetDefaultForTests();

    // Throws std::invalid_argument unless name can be one file name inside the directory: not empty, not "." or
    // "..", no '/', '\\' or NUL. Anything else (":" included) is used unchanged.
    static void CheckName(const std::string& name, const char* what);

    // Serialises, enciphers when EncryptData, replaces the file atomically. False (error logged) when it failed.
    template <typename T>
    bool Save(const std::string& key, const T& object) {
        CheckName(key, "key");
        return SaveJson(key, engine::Json(object));
    }

    // The object read from the file; none when it is missing or cannot be read.
    template <typename T>
    std::optional<T> Load(const std::string& key) {
        T object{};
        if (!Overwrite(key, object)) {
            return std::nullopt;
        }
        return object;
    }

    // Fills object's serialised fields from the file; true when it was read. An unreadable file is logged, moved
    // aside as a ".corrupt" copy, and leaves object as it was.
    template <typename T>
    bool Overwrite(const std::string& key, T& object) {
        CheckName(key, "key");
        auto json = LoadJson(key);
        if (!json) {
            return false;
        }
        try {
            from_json(*json, object);
        } catch (const std::exception& e) {
            ReportUnreadable(key, e.what());
            return false;
        }
        return true;
    }

    // Checks at start that the directory is one (creating it when missing) and can be written, and removes the
    // temporary files an interrupted save left in it. False with a reason otherwise.
    bool Prepare(std::string* error);

    // Writes again the objects whose save failed (each kept in memory as it was last saved); true when none is left
    // unsaved. Every Save also retries them first, so a disk that had been full catches up at the next save point.
    bool RetryFailedSaves();
    // How many objects failed to save and are still only in memory.
    size_t FailedSaveCount() const { return unsaved.size(); }

    // Deletes the file; true when it existed.
    bool Remove(const std::string& key);
    // Deletes the directory with its files and creates it again empty; true when it existed.
    bool RemoveAll();

    template <NamedStorable T>
    bool Save(const T& object) {
        return Save(std::string(T::FullName), object);
    }
    template <NamedStorable T>
    std::optional<T> Load() {
        return Load<T>(std::string(T::FullName));
    }
    template <NamedStorable T>
    bool Overwrite(T& object) {
        return Overwrite(std::string(T::FullName), object);
    }
    template <NamedStorable T>
    bool Remove() {
        return Remove(std::string(T::FullName));
    }

    // The directory name; the directory is created on first use.
    const std::string& Dir();
    std::string DataPath() const { return dataPath->Path(); }
    // root / dir / key.
    std::string FilePath(const std::string& key);

    bool EncryptData() const { return encryptData; }
    void SetEncryptData(bool value) { encryptData = value; }

private:
    bool SaveJson(const std::string& key, const engine::Json& json);
    bool WriteText(const std::string& key, const std::string& text);
    // The file's JSON object; none when it is missing or unreadable (then logged and moved aside).
    std::optional<engine::Json> LoadJson(const std::string& key);
    void ReportUnreadable(const std::string& key, const std::string& reason);
    std::string DirectoryPath();

    std::string dir;
    std::shared_ptr<const Storages::DataPath> dataPath;
    bool encryptData = true;
    Enc enc;
    bool isInitDir = false;
    // The stored text of each object whose last save failed, by key.
    std::map<std::string, std::string> unsaved;
};

}  // namespace Corvane::Storages
