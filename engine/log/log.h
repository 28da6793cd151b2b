#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// What a logged message is, as the log's listeners hear it.
enum class LogType { Log, Warning, Error, Exception };

// The debug log. Lines go to standard error unless a sink is installed (tests record them).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // An exception caught at the edge of a frame's work: written as an error, heard by the listeners as an
    // exception with where it was caught.
    static void Exception(std::string_view message, std::string_view stackTrace);

    // Listeners of every message logged on the main thread (text, stack trace, type), called in the order they
    // were added, after the message is written. A message logged while they are called reaches only the sink.
    using MessageHandler = std::function<void(std::string_view, std::string_view, LogType)>;
    static int AddMessageHandler(MessageHandler handler);
    static void RemoveMessageHandler(int id);

    // Replaces the sink; returns the previous one. An empty sink restores standard error.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (a quiet headless run keeps warnings and errors).
    static void SetMinimumLevel(LogLevel level);
};

// Records every log line while it lives; for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    Log::Sink previous;
};

}  // namespace engine
