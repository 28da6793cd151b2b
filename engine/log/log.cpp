#include "engine/log/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "engine/loop/main_thread.h"

namespace engine {
namespace {

// Logging may come from an SDK stand-in's worker thread, so the sink is guarded.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

struct Handlers {
    std::vector<std::pair<int, Log::MessageHandler>> list;
    int nextId = 1;
    bool delivering = false;
};

// Only the main thread adds, removes and calls the handlers.
Handlers& MessageHandlers() {
    static Handlers handlers;
    return handlers;
}

LogType TypeOf(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return LogType::Log;
        case LogLevel::Warning:
            return LogType::Warning;
        case LogLevel::Error:
            return LogType::Error;
    }
    return LogType::Log;
}

void Deliver(std::string_view message, std::string_view stackTrace, LogType type) {
    Handlers& handlers = MessageHandlers();
    if (handlers.list.empty() || handlers.delivering || !MainThread::IsCurrent()) {
        return;
    }
    handlers.delivering = true;
    const auto copy = handlers.list;  // a handler may add or remove handlers
    for (const auto& [id, handler] : copy) {
        handler(message, stackTrace, type);
    }
    handlers.delivering = false;
}

void WriteToSink(LogLevel level, std::string_view message) {
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    if (level < MinimumLevel()) {
        return;
    }
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    WriteToSink(level, message);
    Deliver(message, {}, TypeOf(level));
}

void Log::Exception(std::string_view message, std::string_view stackTrace) {
    std::string line(message);
    if (!stackTrace.empty()) {
        line.append("\n").append(stackTrace);
    }
    WriteToSink(LogLevel::Error, line);
    Deliver(message, stackTrace, LogType::Exception);
}

int Log::AddMessageHandler(MessageHandler handler) {
    Handlers& handlers = MessageHandlers();
    const int id = handlers.nextId++;
    handlers.list.emplace_back(id, std::move(handler));
    return id;
}

void Log::RemoveMessageHandler(int id) {
    auto& list = MessageHandlers().list;
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(SinkMutex());
    MinimumLevel() = level;
}

LogCapture::LogCapture() {
    previous = Log::SetSink([this](LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous)); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& line : lines) {
        if (line.level == level && line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines) {
        n += line.level == level ? 1 : 0;
    }
    return n;
}

}  // namespace engine
