#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace sdk {

// What the game asked of the SDK stand-ins: one JSON object a line in sdk-log.jsonl in the data directory,
// {"sdk": ..., "call": ..., "frame": ..., then the call's own members}. Callable from any thread; the lines are
// written, in order, by a writer thread of the log's own.
// Bounded: once the file reaches RotateBytes it becomes sdk-log.1.jsonl (replacing the one before) and a new file
// starts. A last line torn by a kill is cut off when the file is next opened, so every line is one JSON object.
class CallLog {
public:
    static constexpr const char* FileName = "sdk-log.jsonl";
    static constexpr const char* OlderFileName = "sdk-log.1.jsonl";
    static constexpr long long RotateBytes = 1024 * 1024;

    static void Append(std::string_view sdk, std::string_view call, engine::Json members = engine::Json::object());
    // Blocks until every line appended so far is in the file.
    static void Flush();
    // Writes what is pending and closes the file; the next line opens the file of the data directory then in force.
    static void Close();
    // Stops or resumes writing the file (entries still reach recorders).
    static void SetFileEnabled(bool enabled);
    // Rotates at the given size instead of RotateBytes; none restores it.
    static void SetRotateBytesForTests(std::optional<long long> bytes);
};

// Keeps every entry appended while it lives; for tests.
class CallRecorder {
public:
    CallRecorder();
    ~CallRecorder();
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    std::vector<engine::Json> Entries() const;
    // The entries of one SDK, or of one of its calls.
    std::vector<engine::Json> Of(std::string_view sdk, std::string_view call = {}) const;
    void Clear();
};

}  // namespace sdk
