#include "match/debug/debug_ui.h"

namespace {

// The one log handler of the run; a scene loaded again reuses it.
int handlerId = 0;

}  // namespace

void DebugUI::Init() {
    Instance();
    if (handlerId == 0) {
        handlerId = engine::Log::AddMessageHandler(&DebugUI::HandleLog);
    }
}

void DebugUI::HandleLog(std::string_view logString, std::string_view stackTrace, engine::LogType type) {
    // Once the board is gone there is nothing to write to; no new board is made for it.
    if (type != engine::LogType::Exception || !IsInstantiated()) {
        return;
    }
    Instance().Add(ExceptionHeading, logString, stackTrace);
}

void DebugUI::LogBoard(std::string_view logString, std::string_view stackTrace) {
    if (IsInstantiated()) {
        Instance().Add(UserLogHeading, logString, stackTrace);
    }
}

void DebugUI::Add(std::string_view heading, std::string_view logString, std::string_view stackTrace) {
    std::string entry(heading);
    entry.append("\n").append(logString).append("\n").append(stackTrace);
    logs.push_back(std::move(entry));
    WriteBoard();
}

void DebugUI::WriteBoard() {
    engine::GameObject* board = DebugLogBoard.Get();
    engine::Text* text = DebugLogText.Get();
    if (!EnableLogBoard || logs.empty() || !board || !text) {
        return;
    }
    board->SetActive(true);
    std::string written = text->text();
    written.append("\n");
    for (const std::string& entry : logs) {
        written.append(entry).append("\n");
    }
    text->SetText(std::move(written));
    logs.clear();
}

void DebugUI::Start() {
    if (!keepForTheRun) {
        engine::Destroy(&gameObject());
        return;
    }
    // What went wrong before the board was laid out shows now.
    WriteBoard();
}
