/*
 * Exercises ObjectStorage against real files, checking both what it returns and what lies on disk.
 * Each test works in the root that its TestStorage provides, and many plant or read raw files
 * there to see past the storage's own code. Write failures are brought about through AtomicFile's
 * test hooks at a chosen step, and log expectations go through a LogCapture created just before
 * the calls of interest.
 */
#include "framework/storage/object_storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "engine/storage/atomic_file.h"
#include "framework/storage/cipher_settings.h"
#include "framework/storage/storage_log_level.h"
#include "framework/storage/test_storage.h"

namespace Corvane::Storages {
namespace {

namespace fs = std::filesystem;

// FullName satisfies NamedStorable, so the overloads without a key use it as the file name. The
// order given to the macro is the field order the exact JSON comparisons expect.
struct StageRecord {
    static constexpr std::string_view FullName = "Corvane.User.StageRecord";
    int plays = 0;
    int clears = 0;
    std::string best;
    TUNDRIX_JSON_FIELDS(StageRecord, plays, clears, best)
};

std::string FileText(const std::string& path) {
    return engine::AtomicFile::Read(path).data;
}
// Writes past the storage: no enciphering, no atomic replacement and no directory creation. If the
// directory is missing the stream fails silently, so something must create it first.
void WriteRaw(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

// GoogleTest constructs the fixture anew for each test, so no TestStorage object is shared between
// two of them.
class ObjectStorageTest : public ::testing::Test {
protected:
    TestStorage storage;
};

TEST_F(ObjectStorageTest, AnObjectIsSavedAsCompactJsonEncipheredUnderTheDirectoryName) {
    ObjectStorage& objects = ObjectStorage::Default();
    ASSERT_TRUE(objects.Save("stage", StageRecord{2, 1, "x"}));

    std::string path = storage.Path() + "/ObjectStorage/stage";
    EXPECT_EQ(objects.FilePath("stage"), path);
    // A separate cipher built from the same password and the directory name must read the file,
    // which pins down the salt and shows that no state of the storage object is needed.
    Enc enc(IOUtility::CipherSettings::Instance().objectStoragePassword, "ObjectStorage");
    EXPECT_EQ(enc.DecryptString(FileText(path)), R"({"plays":2,"clears":1,"best":"x"})");

    auto loaded = objects.Load<StageRecord>("stage");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->plays, 2);
    EXPECT_EQ(loaded->best, "x");
}

TEST_F(ObjectStorageTest, WithoutEncipheringTheFileIsThePlainJson) {
    ObjectStorage objects("Plain");
    objects.SetEncryptData(false);
    ASSERT_TRUE(objects.Save(StageRecord{5, 0, ""}));
    EXPECT_EQ(FileText(storage.Path() + "/Plain/Corvane.User.StageRecord"), R"({"plays":5,"clears":0,"best":""})");
    EXPECT_EQ(objects.Load<StageRecord>()->plays, 5);
}

TEST_F(ObjectStorageTest, OverwriteFillsOnlyTheFieldsTheFileHolds) {
    ObjectStorage objects("Plain");
    objects.SetEncryptData(false);
    objects.Dir();
    WriteRaw(objects.FilePath("partial"), R"({"clears":9})");
    // The starting values differ from the defaults, so a field that was reset would show: plays
    // must stay 1 rather than 0, while clears goes from 2 to 9.
    StageRecord record{1, 2, "kept"};
    ASSERT_TRUE(objects.Overwrite("partial", record));
    EXPECT_EQ(record.plays, 1);
    EXPECT_EQ(record.clears, 9);
    EXPECT_EQ(record.best, "kept");
}

TEST_F(ObjectStorageTest, AMissingFileIsNoneAndIsTracedOnlyAtTheVerboseLevel) {
    ObjectStorage& objects = ObjectStorage::Default();
    engine::LogCapture log;
    StageRecord record;
    EXPECT_EQ(objects.Load<StageRecord>("absent"), std::nullopt);
    EXPECT_FALSE(objects.Overwrite("absent", record));
    EXPECT_TRUE(log.Lines().empty());

    // The level is read at each load, so the change takes effect on the storage already in use.
    StorageLogLevel::LogLevel = LogLevel::Vorbose;
    EXPECT_EQ(objects.Load<StageRecord>("absent"), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Key:absent not found"));
}

TEST_F(ObjectStorageTest, AnUnreadableFileIsLoggedAndKeptAsideBeforeANewSave) {
    ObjectStorage& objects = ObjectStorage::Default();
    // FilePath creates the directory as a side effect, which WriteRaw depends on.
    std::string path = objects.FilePath("stage");
    WriteRaw(path, "player data from an older build");
    engine::LogCapture log;

    StageRecord record{4, 4, "as before"};
    EXPECT_FALSE(objects.Overwrite("stage", record));
    EXPECT_EQ(record.plays, 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Fail to parse json for key:stage"));
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 2);  // the line above, then the reason
    EXPECT_EQ(FileText(path + ".corrupt"), "player data from an older build");

    // The bad file has already been moved, so this save creates a new one; the copy checked again
    // below must be unchanged by it.
    ASSERT_TRUE(objects.Save("stage", record));
    EXPECT_EQ(FileText(path + ".corrupt"), "player data from an older build");
    EXPECT_EQ(objects.Load<StageRecord>("stage")->best, "as before");
}

TEST_F(ObjectStorageTest, RemoveDeletesOneFileAndRemoveAllTheWholeDirectory) {
    ObjectStorage& objects = ObjectStorage::Default();
    objects.Save("a", StageRecord{});
    objects.Save("b", StageRecord{});
    EXPECT_TRUE(objects.Remove("a"));
    EXPECT_FALSE(objects.Remove("a"));
    EXPECT_FALSE(fs::exists(objects.FilePath("a")));

    engine::LogCapture log;
    EXPECT_TRUE(objects.RemoveAll());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Remove all object in " + storage.Path() + "/ObjectStorage"));
    EXPECT_TRUE(fs::is_directory(storage.Path() + "/ObjectStorage"));
    EXPECT_TRUE(fs::is_empty(storage.Path() + "/ObjectStorage"));

    // Constructing a storage does not create its directory, so RemoveAll finds nothing to delete
    // and returns false, though it creates the directory afterwards.
    ObjectStorage fresh("Fresh");
    EXPECT_FALSE(fresh.RemoveAll());
}

TEST_F(ObjectStorageTest, RemoveAllNeverDeletesWhatALinkedDirectoryPointsAt) {
    std::string outside = storage.Path() + "/outside";
    fs::create_directory(outside);
    WriteRaw(outside + "/keep", "precious");
    fs::create_directory_symlink(outside, storage.Path() + "/Linked");

    ObjectStorage objects("Linked");
    objects.RemoveAll();
    EXPECT_EQ(FileText(outside + "/keep"), "precious");
    // symlink_status looks at the entry itself, so this holds only if the link is gone and a real
    // directory took its place.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(storage.Path() + "/Linked")));
}

TEST_F(ObjectStorageTest, NamesThatWouldLeaveTheDirectoryAreRefused) {
    ObjectStorage& objects = ObjectStorage::Default();
    // The explicit length keeps the NUL and the "b" after it in the last name; a plain literal
    // would give "a", which is allowed.
    const std::string refused[] = {"",    ".",           "..",   "../prefs.json",
                                   "a/b", "/etc/passwd", "a\\b", std::string("a\0b", 3)};
    for (const auto& name : refused) {
        EXPECT_THROW(objects.Save(name, StageRecord{}), std::invalid_argument) << name;
        EXPECT_THROW(objects.Load<StageRecord>(name), std::invalid_argument) << name;
        EXPECT_THROW(objects.Remove(name), std::invalid_argument) << name;
        // The braces matter: ObjectStorage(name) as a statement would declare a variable called
        // name, built with the default directory, and nothing would be thrown.
        EXPECT_THROW(ObjectStorage{name}, std::invalid_argument) << name;
    }
    // This is where "../prefs.json" would have landed, one level above the ObjectStorage
    // directory.
    EXPECT_FALSE(fs::exists(storage.Path() + "/prefs.json"));
    // Dots and colons inside a name are ordinary characters.
    EXPECT_TRUE(objects.Save("stage:1..2", StageRecord{}));
    EXPECT_TRUE(fs::exists(storage.Path() + "/ObjectStorage/stage:1..2"));
}

TEST_F(ObjectStorageTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    ObjectStorage& objects = ObjectStorage::Default();
    ASSERT_TRUE(objects.Save("stage", StageRecord{1, 0, "old"}));
    // Only one replacement fails, and unsaved is empty at this point, so the failure hits the save
    // of "new" and not a retry.
    engine::AtomicFile::FailNextReplaceAtForTests(engine::AtomicFile::Step::Sync);
    engine::LogCapture log;
    EXPECT_FALSE(objects.Save("stage", StageRecord{2, 0, "new"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // "new" is held in memory only; the load goes to the file, which the failed replacement left
    // alone.
    EXPECT_EQ(objects.Load<StageRecord>("stage")->best, "old");
}

TEST_F(ObjectStorageTest, AFailedSaveIsWrittenAtTheNextSavePoint) {
    ObjectStorage& objects = ObjectStorage::Default();
    engine::AtomicFile::FailEveryReplaceAtForTests(engine::AtomicFile::Step::Write);
    EXPECT_FALSE(objects.Save("stage", StageRecord{3, 1, "kept in memory"}));
    // This save first retries "stage", which fails and returns to unsaved, then fails for "user"
    // itself. Entries are kept by key, so the count is 2, not 3.
    EXPECT_FALSE(objects.Save("user", StageRecord{}));
    EXPECT_EQ(objects.FailedSaveCount(), 2u);
    EXPECT_FALSE(objects.Load<StageRecord>("stage"));

    // The disk has room again: the next save of any object also writes those that failed.
    engine::AtomicFile::FailEveryReplaceAtForTests(std::nullopt);
    // The waiting "user" text is dropped, "stage" is retried and written, then the newer "user"
    // goes to disk, leaving a count of 0.
    EXPECT_TRUE(objects.Save("user", StageRecord{1, 1, "newer"}));
    EXPECT_EQ(objects.FailedSaveCount(), 0u);
    EXPECT_EQ(objects.Load<StageRecord>("stage")->best, "kept in memory");
    EXPECT_EQ(objects.Load<StageRecord>("user")->best, "newer");
}

TEST_F(ObjectStorageTest, RetryingWritesTheLastFailedVersionAndReportsWhatStaysUnsaved) {
    ObjectStorage& objects = ObjectStorage::Default();
    engine::AtomicFile::FailEveryReplaceAtForTests(engine::AtomicFile::Step::Rename);
    objects.Save("stage", StageRecord{1, 0, "first"});
    // The second save discards the waiting "first" before it fails, so one entry remains and it
    // holds "second".
    objects.Save("stage", StageRecord{2, 0, "second"});
    EXPECT_FALSE(objects.RetryFailedSaves());
    EXPECT_EQ(objects.FailedSaveCount(), 1u);
    engine::AtomicFile::FailEveryReplaceAtForTests(std::nullopt);
    EXPECT_TRUE(objects.RetryFailedSaves());
    EXPECT_EQ(objects.Load<StageRecord>("stage")->best, "second");
}

TEST_F(ObjectStorageTest, PrepareRefusesAFileInPlaceOfTheDirectory) {
    WriteRaw(storage.Path() + "/ObjectStorage", "not a folder");
    std::string error;
    EXPECT_FALSE(ObjectStorage::Default().Prepare(&error));
    EXPECT_NE(error.find("ObjectStorage is not a directory"), std::string::npos) << error;
}

TEST_F(ObjectStorageTest, PrepareCreatesTheDirectoryAndRemovesTheTemporariesOfAnInterruptedSave) {
    std::string error;
    // The first Prepare creates the directory, so the raw temporary below has somewhere to go.
    ASSERT_TRUE(ObjectStorage::Default().Prepare(&error)) << error;
    const std::string dir = storage.Path() + "/ObjectStorage";
    WriteRaw(dir + "/.stage.tmp-999-3", "half a save");
    ASSERT_TRUE(ObjectStorage::Default().Save("stage", StageRecord{}));

    ASSERT_TRUE(ObjectStorage::Default().Prepare(&error)) << error;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // The exact list shows three things at once: the planted temporary is gone, the saved object
    // survived the sweep, and Prepare's own write probe was deleted.
    EXPECT_EQ(names, std::vector<std::string>{"stage"});
}

}  // namespace
}  // namespace Corvane::Storages
