#include "engine/storage/preference_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/test_data_directory.h"

namespace engine {
namespace {

void WriteRaw(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

// Forgets the in-memory store, as a new run of the program would.
void Restart() {
    PreferenceStore::ResetForTests();
}

TEST(PreferenceStore, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
    TestDataDirectory directory;
    PreferenceStore::SetString("language", "ja");
    PreferenceStore::SetString("volume", "3");
    ASSERT_TRUE(PreferenceStore::Save());
    PreferenceStore::SetString("unsaved", "x");
    PreferenceStore::DeleteKey("volume");

    Restart();
    EXPECT_EQ(PreferenceStore::GetString("language"), "ja");
    EXPECT_EQ(PreferenceStore::GetString("volume", "none"), "3");
    EXPECT_FALSE(PreferenceStore::HasKey("unsaved"));
    EXPECT_EQ(PreferenceStore::GetString("unsaved", "fallback"), "fallback");
}

TEST(PreferenceStore, DeleteAllEmptiesTheStoreOnDiskAtTheNextSave) {
    TestDataDirectory directory;
    PreferenceStore::SetString("a", "1");
    PreferenceStore::SetString("b", "2");
    ASSERT_TRUE(PreferenceStore::Save());
    PreferenceStore::DeleteAll();
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    ASSERT_TRUE(PreferenceStore::Save());

    Restart();
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
}

TEST(PreferenceStore, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    const char* damaged[] = {"{\"a\":", "[\"a\"]", "{\"a\":5}", "\x01\x02garbage"};
    for (const char* content : damaged) {
        TestDataDirectory directory;
        std::string path = PreferenceStore::FilePath();
        WriteRaw(path, content);

        LogCapture log;
        EXPECT_FALSE(PreferenceStore::HasKey("a")) << content;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json.corrupt")) << content;
        EXPECT_EQ(AtomicFile::Read(path + ".corrupt").data, content);

        // A save writes a fresh file and leaves the kept copy alone.
        PreferenceStore::SetString("a", "new");
        ASSERT_TRUE(PreferenceStore::Save());
        EXPECT_EQ(AtomicFile::Read(path + ".corrupt").data, content);
        Restart();
        EXPECT_EQ(PreferenceStore::GetString("a"), "new");
    }
}

TEST(PreferenceStore, AFailedSaveIsReportedAndKeepsTheChangesForTheNextSave) {
    TestDataDirectory directory;
    PreferenceStore::SetString("a", "1");
    ASSERT_TRUE(PreferenceStore::Save());

    PreferenceStore::SetString("a", "2");
    AtomicFile::FailNextReplaceAtForTests(AtomicFile::Step::Rename);
    LogCapture log;
    EXPECT_FALSE(PreferenceStore::Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(PreferenceStore::GetString("a"), "2");
    EXPECT_TRUE(PreferenceStore::SaveFailed());

    ASSERT_TRUE(PreferenceStore::Save());
    EXPECT_FALSE(PreferenceStore::SaveFailed());
    Restart();
    EXPECT_EQ(PreferenceStore::GetString("a"), "2");
}

TEST(PreferenceStore, SavingAnUnchangedStoreWritesNothing) {
    TestDataDirectory directory;
    ASSERT_TRUE(PreferenceStore::Save());
    EXPECT_FALSE(std::filesystem::exists(PreferenceStore::FilePath()));
    PreferenceStore::SetString("a", "1");
    ASSERT_TRUE(PreferenceStore::Save());
    std::filesystem::remove(PreferenceStore::FilePath());
    PreferenceStore::SetString("a", "1");  // the same value: no change
    ASSERT_TRUE(PreferenceStore::Save());
    EXPECT_FALSE(std::filesystem::exists(PreferenceStore::FilePath()));
}

TEST(PreferenceStore, AFifoInPlaceOfTheFileIsSetAsideWithoutHangingTheStart) {
    TestDataDirectory directory;
    ASSERT_EQ(mkfifo(PreferenceStore::FilePath().c_str(), 0600), 0);
    LogCapture log;
    EXPECT_FALSE(PreferenceStore::HasKey("language"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not a regular file"));
    PreferenceStore::SetString("language", "zh");
    EXPECT_TRUE(PreferenceStore::Save());
    Restart();
    EXPECT_EQ(PreferenceStore::GetString("language"), "zh");
}

}  // namespace
}  // namespace engine
