#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "framework/core/singleton_behaviour.h"

// An on-screen board that lists the exceptions logged while the game starts (and, where it stays, while it runs),
// and the entries developers write to it. It listens to the log from before the scene loads; it removes itself
// when the scene starts unless it is kept for the run.
class DebugUI : public SingletonBehaviour<DebugUI> {
  public:
    // Authored.
    bool EnableLogBoard = true;                    // whether entries are written to the board
    engine::Ref<engine::GameObject> DebugLogBoard;  // the panel, shown once an entry is written
    engine::Ref<engine::Text> DebugLogText;
    // Whether the board stays when the scene starts, to list what goes wrong during play; development builds.
    bool keepForTheRun = false;

    // Entries not yet written to the board.
    std::vector<std::string> logs;

    static constexpr const char* ExceptionHeading = "Exception";
    static constexpr const char* UserLogHeading = "UserLog";

    // Start-up hook, run before the first scene loads: makes the board and has it hear the log's exceptions.
    static void Init();
    // Adds a developer's entry and writes the board.
    static void LogBoard(std::string_view logString, std::string_view stackTrace);

    void Start() override;

  private:
    static void HandleLog(std::string_view logString, std::string_view stackTrace, engine::LogType type);
    void Add(std::string_view heading, std::string_view logString, std::string_view stackTrace);
    void WriteBoard();
};
