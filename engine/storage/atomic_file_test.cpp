#include "engine/storage/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/test_data_directory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void WriteRaw(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

std::vector<std::string> FileNames(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, ReplaceWritesThePrivateFileAndLeavesNoTemporary) {
    TestDataDirectory directory;
    std::string path = directory.Path() + "/save.json";
    WriteRaw(path, "old content that is longer than the new");

    ASSERT_TRUE(AtomicFile::Replace(path, "new"));

    auto read = AtomicFile::Read(path);
    EXPECT_EQ(read.status, AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(read.data, "new");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(FileNames(directory.Path()), std::vector<std::string>{"save.json"});
}

TEST(AtomicFile, AFailureAtAnyStepBeforeTheRenameKeepsTheOldFileWhole) {
    for (auto step : {AtomicFile::Step::Open, AtomicFile::Step::Write, AtomicFile::Step::Sync, AtomicFile::Step::Close,
                      AtomicFile::Step::Rename}) {
        TestDataDirectory directory;
        std::string path = directory.Path() + "/save.json";
        WriteRaw(path, "the player's progress");

        AtomicFile::FailNextReplaceAtForTests(step);
        std::string error;
        EXPECT_FALSE(AtomicFile::Replace(path, "half of something new", &error)) << static_cast<int>(step);
        EXPECT_FALSE(error.empty());

        EXPECT_EQ(AtomicFile::Read(path).data, "the player's progress") << static_cast<int>(step);
        EXPECT_EQ(FileNames(directory.Path()), std::vector<std::string>{"save.json"}) << static_cast<int>(step);
        // The failure was used up: the next replace goes through.
        EXPECT_TRUE(AtomicFile::Replace(path, "next"));
        EXPECT_EQ(AtomicFile::Read(path).data, "next");
    }
}

TEST(AtomicFile, AnUnflushedDirectoryIsReportedAsAFailure) {
    TestDataDirectory directory;
    std::string path = directory.Path() + "/save.json";
    AtomicFile::FailNextReplaceAtForTests(AtomicFile::Step::SyncDirectory);
    EXPECT_FALSE(AtomicFile::Replace(path, "new"));
}

TEST(AtomicFile, ReadTellsAMissingFileFromAnUnreadableOne) {
    TestDataDirectory directory;
    EXPECT_EQ(AtomicFile::Read(directory.Path() + "/absent").status, AtomicFile::ReadStatus::Missing);
    fs::create_directory(directory.Path() + "/folder");
    auto folder = AtomicFile::Read(directory.Path() + "/folder");
    EXPECT_EQ(folder.status, AtomicFile::ReadStatus::Failed);
    EXPECT_FALSE(folder.error.empty());
}

TEST(AtomicFile, ReadRefusesWhatIsNotARegularFileOrIsTooLargeWithoutWaitingOrFlooding) {
    TestDataDirectory directory;
    std::string fifo = directory.Path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string huge = directory.Path() + "/huge";
    WriteRaw(huge, "");
    fs::resize_file(huge, AtomicFile::MaximumReadBytes + 1);  // sparse: no disk is used
    std::string largest = directory.Path() + "/largest";
    WriteRaw(largest, "");
    fs::resize_file(largest, AtomicFile::MaximumReadBytes);

    struct Case {
        std::string path;
        std::string reason;
    };
    for (const Case& c : {Case{fifo, "is not a regular file"}, Case{"/dev/zero", "is not a regular file"},
                          Case{huge, "more than the"}}) {
        auto read = AtomicFile::Read(c.path);
        EXPECT_EQ(read.status, AtomicFile::ReadStatus::Failed) << c.path;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
        EXPECT_TRUE(read.data.empty()) << c.path;
    }
    auto atLimit = AtomicFile::Read(largest);
    EXPECT_EQ(atLimit.status, AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(static_cast<long long>(atLimit.data.size()), AtomicFile::MaximumReadBytes);
}

TEST(AtomicFile, ALastingFailureFailsEveryReplaceUntilCleared) {
    TestDataDirectory directory;
    std::string path = directory.Path() + "/save.json";
    AtomicFile::FailEveryReplaceAtForTests(AtomicFile::Step::Write);
    EXPECT_FALSE(AtomicFile::Replace(path, "one"));
    EXPECT_FALSE(AtomicFile::Replace(path, "two"));
    EXPECT_TRUE(FileNames(directory.Path()).empty());
    AtomicFile::FailEveryReplaceAtForTests(std::nullopt);
    EXPECT_TRUE(AtomicFile::Replace(path, "three"));
}

TEST(AtomicFile, TheTemporariesOfAnInterruptedReplaceAreRemovedAndNothingElse) {
    TestDataDirectory directory;
    const std::vector<std::string> leftovers = {".save.json.tmp-4242-0", ".prefs.json.tmp-17-12"};
    const std::vector<std::string> kept = {".hidden",       "save.json",         "notes.tmp-1-2",
                                           ".a.tmp-",       ".a.tmp-12",         ".a.tmp-x-1",
                                           "save.json.corrupt"};
    for (const auto& name : leftovers) WriteRaw(directory.Path() + "/" + name, "half");
    for (const auto& name : kept) WriteRaw(directory.Path() + "/" + name, "kept");
    fs::create_directory(directory.Path() + "/.folder.tmp-1-1");

    EXPECT_EQ(AtomicFile::RemoveLeftoverTemporaries(directory.Path()), 2);

    std::vector<std::string> expected = kept;
    expected.push_back(".folder.tmp-1-1");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FileNames(directory.Path()), expected);
}

TEST(AtomicFile, MoveAsideKeepsEveryEarlierCopy) {
    TestDataDirectory directory;
    std::string path = directory.Path() + "/store";
    WriteRaw(path, "first");
    EXPECT_EQ(AtomicFile::MoveAside(path), path + ".corrupt");
    WriteRaw(path, "second");
    EXPECT_EQ(AtomicFile::MoveAside(path), path + ".corrupt.2");

    EXPECT_EQ(AtomicFile::Read(path).status, AtomicFile::ReadStatus::Missing);
    EXPECT_EQ(AtomicFile::Read(path + ".corrupt").data, "first");
    EXPECT_EQ(AtomicFile::Read(path + ".corrupt.2").data, "second");
}

}  // namespace
}  // namespace engine
