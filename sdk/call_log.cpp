#include "sdk/call_log.h"

#include <cstdio>
#include <mutex>

#include "engine/log/log.h"
#include "engine/storage/data_path.h"
#include "engine/time/time.h"

namespace sdk {
namespace {

struct State {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string openPath;
    bool fileEnabled = true;
    bool reportedFailure = false;
    std::vector<CallRecorder*> recorders;
    std::vector<engine::Json> recorded;  // shared by the live recorders, as they overlap in time
};

State& The() {
    static State state;
    return state;
}

void CloseLocked(State& s) {
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.openPath.clear();
}

void WriteLocked(State& s, const std::string& line) {
    const std::string path = engine::DataDirectory::Path() + "/sdk-log.jsonl";
    if (s.file && s.openPath != path) {
        CloseLocked(s);
    }
    if (!s.file) {
        s.file = std::fopen(path.c_str(), "ae");
        if (!s.file) {
            if (!s.reportedFailure) {
                s.reportedFailure = true;
                engine::Log::Warning("The SDK call log " + path + " cannot be opened; calls are not recorded");
            }
            return;
        }
        s.openPath = path;
    }
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fflush(s.file);
}

}  // namespace

void CallLog::Append(std::string_view sdk, std::string_view call, engine::Json members) {
    engine::Json entry = engine::Json::object();
    entry["sdk"] = sdk;
    entry["call"] = call;
    entry["frame"] = engine::Time::FrameCount();
    if (members.is_object()) {
        for (auto& [key, value] : members.items()) {
            entry[key] = std::move(value);
        }
    }
    auto& s = The();
    std::lock_guard lock(s.mutex);
    if (s.fileEnabled) {
        WriteLocked(s, entry.dump(-1, ' ', false, engine::Json::error_handler_t::replace) + "\n");
    }
    if (!s.recorders.empty()) {
        s.recorded.push_back(std::move(entry));
    }
}

void CallLog::Flush() {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fflush(s.file);
    }
}

void CallLog::Close() {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
    s.reportedFailure = false;
}

void CallLog::SetFileEnabled(bool enabled) {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    s.fileEnabled = enabled;
    if (!enabled) {
        CloseLocked(s);
    }
}

CallRecorder::CallRecorder() {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    if (s.recorders.empty()) {
        s.recorded.clear();
    }
    s.recorders.push_back(this);
}

CallRecorder::~CallRecorder() {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    std::erase(s.recorders, this);
    if (s.recorders.empty()) {
        s.recorded.clear();
    }
}

std::vector<engine::Json> CallRecorder::Entries() const {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    return s.recorded;
}

std::vector<engine::Json> CallRecorder::Of(std::string_view sdk, std::string_view call) const {
    std::vector<engine::Json> found;
    for (auto& entry : Entries()) {
        if (entry["sdk"] == sdk && (call.empty() || entry["call"] == call)) {
            found.push_back(entry);
        }
    }
    return found;
}

void CallRecorder::Clear() {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    s.recorded.clear();
}

}  // namespace sdk
