/*
 * Keeps each object as one JSON file named by its key, under a directory whose name also salts the
 * cipher. A save turns the object into text, enciphers it when that is switched on, and replaces
 * the file through AtomicFile; a text that could not be written waits in unsaved until a later
 * save or retry. A load runs the same steps backwards, and a file that fails one of them is moved
 * aside instead of being overwritten. The paths used for reading and writing files go through
 * DirectoryPath, which creates the directory when isInitDir is not yet set, so RemoveAll must
 * clear that flag.
 */
#include "framework/storage/object_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/storage/atomic_file.h"
#include "framework/storage/cipher_settings.h"
#include "framework/storage/storage_log_level.h"

namespace Corvane::Storages {
namespace {

std::unique_ptr<ObjectStorage>& DefaultSlot() {
    static std::unique_ptr<ObjectStorage> storage;
    return storage;
}

}  // namespace

// The comma expression checks the parameter before moving it into the member. After the move the
// parameter is spent, so the cipher takes this->dir; that relies on dir being declared before enc
// in the class. Nothing is created on disk here.
ObjectStorage::ObjectStorage(std::string dir, std::shared_ptr<const Storages::DataPath> dataPath)
    : dir((CheckName(dir, "directory name"), std::move(dir))),
      dataPath(dataPath ? std::move(dataPath) : PersistentDataPath::Shared()),
      // The directory name is the salt, so two storages never share a key.
      enc(IOUtility::CipherSettings::Instance().objectStoragePassword, this->dir) {}

ObjectStorage& ObjectStorage::Default() {
    auto& storage = DefaultSlot();
    if (!storage) {
        storage = std::make_unique<ObjectStorage>();
    }
    return *storage;
}

// Destroys the storage, so a reference obtained earlier from Default() dangles; the next Default()
// builds a new one.
void ObjectStorage::ResetDefaultForTests() {
    DefaultSlot().reset();
}

void ObjectStorage::CheckName(const std::string& name, const char* what) {
    // The explicit length 3 brings the NUL into the searched set; without it the literal would end
    // after the backslash.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
        throw std::invalid_argument(
            engine::Format("The {0} \"{1}\" cannot be a file name in the storage", what, std::string(name.c_str())));
    }
}

std::string ObjectStorage::DirectoryPath() {
    std::string path = DataPath() + "/" + dir;
    // After a failure the flag stays false, so the next call tries again. The path is returned
    // either way, and the caller's own file operation then meets the error.
    if (!isInitDir) {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec) {
            engine::Log::Error(engine::Format("Cannot create the storage directory {0}: {1}", path, ec.message()));
        } else {
            isInitDir = true;
        }
    }
    return path;
}

const std::string& ObjectStorage::Dir() {
    DirectoryPath();
    return dir;
}

std::string ObjectStorage::FilePath(const std::string& key) {
    return DirectoryPath() + "/" + key;
}

bool ObjectStorage::SaveJson(const std::string& key, const engine::Json& json) {
    // A text that is not UTF-8 is written as U+FFFD rather than failing the save.
    std::string text = json.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    // Enciphering comes before the write, so unsaved holds the final file content and a retry
    // writes it as it is, even if SetEncryptData was called in between.
    if (encryptData) {
        text = enc.EncryptString(text);
    }
    unsaved.erase(key);  // this save supersedes the one that failed
    // The result below concerns this key alone: saving "user" can return true while "stage" fails
    // again and stays in unsaved.
    RetryFailedSaves();
    return WriteText(key, text);
}

bool ObjectStorage::WriteText(const std::string& key, const std::string& text) {
    std::string path = FilePath(key);
    std::string error;
    if (!engine::AtomicFile::Replace(path, text, &error)) {
        engine::Log::Error(engine::Format("Fail to save key:{0} (the next save tries again): {1}", key, error));
        unsaved[key] = text;
        return false;
    }
    unsaved.erase(key);
    return true;
}

bool ObjectStorage::RetryFailedSaves() {
    std::map<std::string, std::string> pending;
    // WriteText inserts into and erases from unsaved, so the loop walks a separate map. A text
    // that fails again puts itself back, which is why an empty unsaved afterwards means full
    // success.
    pending.swap(unsaved);
    for (const auto& [key, text] : pending) {
        if (WriteText(key, text)) {
            engine::Log::Info(engine::Format("Saved key:{0}, whose earlier save had failed", key));
        }
    }
    return unsaved.empty();
}

bool ObjectStorage::Prepare(std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::string path = DataPath() + "/" + dir;
    struct stat info {};
    // lstat does not follow links, so a symbolic link is refused even when it points at a
    // directory. A missing path makes lstat fail and goes on to be created.
    if (lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        return fail(path + " is not a directory");
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        return fail("cannot create " + path + ": " + ec.message());
    }
    // Try a write rather than ask for the rights: it also meets a read-only mount and a full disk.
    std::string probe = path + "/.write-check";
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fail(path + " cannot be written: " + std::strerror(errno));
    }
    close(fd);
    unlink(probe.c_str());
    isInitDir = true;
    if (int removed = engine::AtomicFile::RemoveLeftoverTemporaries(path); removed > 0) {
        engine::Log::Info(engine::Format("Removed {0} temporary files an interrupted save left in {1}", removed, path));
    }
    return true;
}

// Reads the file only: after a failed save this gives the previous content, or none, not the text
// waiting in unsaved.
std::optional<engine::Json> ObjectStorage::LoadJson(const std::string& key) {
    auto file = engine::AtomicFile::Read(FilePath(key));
    if (file.status == engine::AtomicFile::ReadStatus::Missing) {
        if (StorageLogLevel::LogLevel == LogLevel::Vorbose) {
            engine::Log::Info(engine::Format("Key:{0} not found", key));
        }
        return std::nullopt;
    }
    if (file.status == engine::AtomicFile::ReadStatus::Failed) {
        ReportUnreadable(key, file.error);
        return std::nullopt;
    }
    std::string text = std::move(file.data);
    // The setting has to match the one in force when the file was written; otherwise the content
    // fails to decipher or parse and the file is moved aside.
    if (encryptData) {
        auto plain = enc.DecryptString(text);
        if (!plain) {
            ReportUnreadable(key, "the content does not decipher");
            return std::nullopt;
        }
        text = std::move(*plain);
    }
    std::string error;
    auto json = engine::ParseJson(text, &error);
    // Valid JSON such as [1,2] is refused too, since fields can be filled only from an object.
    if (!json || !json->is_object()) {
        ReportUnreadable(key, json ? "the content is not a JSON object" : error);
        return std::nullopt;
    }
    return json;
}

// Also reached from Overwrite when from_json throws, so a file that parses but does not fit the
// type is moved aside as well.
void ObjectStorage::ReportUnreadable(const std::string& key, const std::string& reason) {
    engine::Log::Warning(engine::Format("Fail to parse json for key:{0}", key));
    engine::Log::Warning(reason);
    // Keep what the player had: the next save writes a new file instead of overwriting this one.
    std::string path = FilePath(key);
    std::string error;
    if (auto aside = engine::AtomicFile::MoveAside(path, &error)) {
        engine::Log::Warning(engine::Format("The unreadable file is kept as {0}", *aside));
    } else {
        engine::Log::Error(engine::Format("The unreadable file {0} cannot be moved aside: {1}", path, error));
    }
}

bool ObjectStorage::Remove(const std::string& key) {
    CheckName(key, "key");
    // Dropping the waiting text first keeps a later retry from bringing the removed object back.
    // An object that existed only in unsaved still gives false, because no file was deleted.
    unsaved.erase(key);
    std::string path = FilePath(key);
    if (unlink(path.c_str()) == 0) {
        return true;
    }
    if (errno != ENOENT) {
        engine::Log::Error(engine::Format("Cannot remove {0}: {1}", path, std::strerror(errno)));
    }
    return false;
}

bool ObjectStorage::RemoveAll() {
    namespace fs = std::filesystem;
    // dir is one checked file name, so this path never reaches outside the root; a symbolic link here is removed
    // itself, never what it points at.
    std::string path = DataPath() + "/" + dir;
    std::error_code ec;
    bool existed = fs::exists(fs::symlink_status(path, ec));
    fs::remove_all(path, ec);
    if (ec) {
        engine::Log::Error(engine::Format("Cannot remove {0}: {1}", path, ec.message()));
    }
    // Without this reset DirectoryPath would trust the old flag and leave the directory missing.
    // Clearing unsaved stops a retry from refilling it with objects from before the removal.
    isInitDir = false;
    unsaved.clear();
    DirectoryPath();
    if (existed) {
        engine::Log::Info("Remove all object in " + path);
    }
    return existed;
}

}  // namespace Corvane::Storages
