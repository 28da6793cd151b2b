#include "game/game_app.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/log/log.h"
#include "engine/storage/atomic_file.h"
#include "game/command_line.h"
#include "game/testing/game_scene_fixture.h"

namespace {

// Runs the program as main does, headless in the fixture's fresh data directory; the fixture's own scene is not
// loaded, only its resets of every process-wide state before and after are used.
class GameAppTest : public GameSceneFixture {
protected:
    void SetUp() override {}
    void TearDown() override {}

    CommandLine Headless(long frames) const {
        CommandLine commandLine;
        commandLine.headless = true;
        commandLine.dataDir = storage.Path();
        commandLine.frames = frames;
        return commandLine;
    }
};

TEST_F(GameAppTest, AnObjectStorageThatIsAFileStopsTheStartWithAMessage) {
    std::ofstream(storage.Path() + "/ObjectStorage") << "not a folder";
    ::testing::internal::CaptureStderr();
    const int status = RunGame(Headless(1));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("the object storage folder is unusable"), std::string::npos) << said;
    EXPECT_NE(said.find("ObjectStorage is not a directory"), std::string::npos) << said;
}

TEST_F(GameAppTest, ARunThatCouldNotSaveEndsWithAFailureAndSaysSo) {
    engine::AtomicFile::FailEveryReplaceAtForTests(engine::AtomicFile::Step::Write);
    engine::LogCapture log;
    ::testing::internal::CaptureStderr();
    const int status = RunGame(Headless(120));
    const std::string said = ::testing::internal::GetCapturedStderr();
    engine::AtomicFile::FailEveryReplaceAtForTests(std::nullopt);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("the progress of this run could not be saved"), std::string::npos) << said;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The run ends with"));
}

TEST_F(GameAppTest, TheTemporariesOfAnInterruptedSaveAreRemovedAtTheStart) {
    std::ofstream(storage.Path() + "/.prefs.json.tmp-31337-0") << "half";
    ASSERT_EQ(RunGame(Headless(1)), 0);
    EXPECT_FALSE(std::ifstream(storage.Path() + "/.prefs.json.tmp-31337-0").good());
}

}  // namespace
