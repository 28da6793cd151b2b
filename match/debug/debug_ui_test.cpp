/*
 * Checks the on-screen log board from the log call to the text shown, and two small debugging
 * helpers. The fixture runs the start-up hook and hands the board a panel and a text before any
 * frame has passed, so most tests see it as it is before the scene starts. Running a frame
 * triggers Start, where the board either removes itself or writes what has been waiting. The
 * expected strings spell out each line break, as these show how entries were grouped into writes.
 */
#include "match/debug/debug_ui.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/ui/rect_transform.h"
#include "match/debug/debugger.h"
#include "match/debug/find_destroy.h"

namespace {

// A scene with the board made by its start-up hook and given a panel and a text, as the scene authors them.
class DebugUITest : public ::testing::Test {
protected:
    DebugUITest() {
        // Members are built before this body runs, so the scene is there when the hook makes the
        // board. The hook adds its log handler only once, however many tests call it.
        DebugUI::Init();
        DebugUI& debug = DebugUI::Instance();
        auto& panel = engine::RectTransform::Create("DebugLogBoard");
        // Hidden at first, so that a visible panel proves an entry was written.
        panel.gameObject().SetActive(false);
        text = &engine::RectTransform::Create("DebugLogText", &panel).gameObject().AddComponent<engine::Text>();
        debug.DebugLogBoard = &panel.gameObject();
        debug.DebugLogText = text;
        board = &panel.gameObject();
    }
    // Declared before the scene and so destroyed after it, which covers messages logged while the
    // scene is taken down.
    engine::LogCapture log;  // keeps the expected errors off the test's output
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::Text* text = nullptr;
    engine::GameObject* board = nullptr;
};

TEST_F(DebugUITest, AnExceptionIsWrittenToTheBoardWithItsStackTraceAndShowsIt) {
    engine::Log::Exception("boom", "in a routine");
    EXPECT_TRUE(board->activeSelf());
    EXPECT_EQ(text->text(), "\nException\nboom\nin a routine\n");
    engine::Log::Exception("again", "");
    // Each write puts a line break in front and each entry ends with one; the empty stack trace
    // accounts for the second break at the end.
    EXPECT_EQ(text->text(), "\nException\nboom\nin a routine\n\nException\nagain\n\n");
}

TEST_F(DebugUITest, OnlyExceptionsReachTheBoardFromTheLog) {
    engine::Log::Info("note");
    engine::Log::Warning("careful");
    engine::Log::Error("failed");
    EXPECT_FALSE(board->activeSelf());
    EXPECT_EQ(text->text(), "");
}

TEST_F(DebugUITest, ADevelopersEntryIsWrittenAsAUserLog) {
    DebugUI::LogBoard("checkpoint", "at the title");
    EXPECT_EQ(text->text(), "\nUserLog\ncheckpoint\nat the title\n");
}

TEST_F(DebugUITest, WithTheBoardSwitchedOffEntriesWaitAndComeWithTheNextWrite) {
    DebugUI::Instance().EnableLogBoard = false;
    engine::Log::Exception("first", "a");
    EXPECT_FALSE(board->activeSelf());
    EXPECT_EQ(DebugUI::Instance().logs.size(), 1u);
    DebugUI::Instance().EnableLogBoard = true;
    engine::Log::Exception("second", "b");
    // Both entries go out in a single write, so there is only one leading line break and no blank
    // line between them.
    EXPECT_EQ(text->text(), "\nException\nfirst\na\nException\nsecond\nb\n");
}

TEST_F(DebugUITest, TheBoardRemovesItselfWhenTheSceneStartsAndThenHearsNothing) {
    // keepForTheRun is false by default, so Start destroys the board in this frame. The text sits
    // on an object of its own and can still be read.
    loop.Frame(1.0f / 60);
    EXPECT_FALSE(DebugUI::IsInstantiated());
    engine::Log::Exception("late", "");
    EXPECT_FALSE(DebugUI::IsInstantiated()) << "no new board is made for it";
    EXPECT_EQ(text->text(), "");
}

TEST_F(DebugUITest, ABoardKeptForTheRunShowsWhatFailedBeforeItStartedAndGoesOnListening) {
    DebugUI& debug = DebugUI::Instance();
    debug.keepForTheRun = true;
    // Switched off so that the early exception stays queued and only the write in Start can show
    // it.
    debug.EnableLogBoard = false;
    engine::Log::Exception("early", "");
    debug.EnableLogBoard = true;
    loop.Frame(1.0f / 60);
    ASSERT_TRUE(DebugUI::IsInstantiated());
    EXPECT_EQ(text->text(), "\nException\nearly\n\n");
    engine::Log::Exception("later", "");
    EXPECT_EQ(text->text(), "\nException\nearly\n\n\nException\nlater\n\n");
}

TEST(DebuggerTest, KeepsTheLastMessage) {
    engine::Scene scene;
    Tundrix::Debugger::Instance().Log("one");
    Tundrix::Debugger::Instance().Log("two");
    EXPECT_EQ(Tundrix::Debugger::Instance().message, "two");
}

// The first frame shows that the living object logs no error, so the one found later comes from
// its destruction.
TEST(FindDestroyTest, LogsAnErrorNamingItsObjectWhenItIsDestroyed) {
    engine::LogCapture log;
    engine::Scene scene;
    engine::Loop loop{scene};
    auto& object = engine::GameObject::Create("Watched");
    object.AddComponent<FindDestroy>();
    loop.Frame(1.0f / 60);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    engine::Destroy(&object);
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Watched"));
}

}  // namespace
