#include "sdk/call_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/log/log.h"
#include "engine/storage/data_path.h"
#include "engine/time/time.h"
#include "sdk/stand_ins.h"

namespace sdk {
namespace {

// Cuts a last line that a kill left without its end, so the next line starts on a line of its own. The cut
// fragment is not one JSON object and is reported rather than kept.
void CutTornLine(const std::string& path) {
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
        close(fd);
        return;
    }
    off_t end = info.st_size;
    char last = '\n';
    if (pread(fd, &last, 1, end - 1) != 1 || last == '\n') {
        close(fd);
        return;
    }
    // Look back for the end of the last whole line.
    off_t keep = 0;
    char block[4096];
    for (off_t stop = end; stop > 0 && keep == 0;) {
        off_t start = stop > static_cast<off_t>(sizeof block) ? stop - static_cast<off_t>(sizeof block) : 0;
        ssize_t got = pread(fd, block, static_cast<size_t>(stop - start), start);
        if (got <= 0) {
            close(fd);
            return;
        }
        for (ssize_t i = got - 1; i >= 0; --i) {
            if (block[i] == '\n') {
                keep = start + i + 1;
                break;
            }
        }
        stop = start;
    }
    if (ftruncate(fd, keep) == 0) {
        engine::Log::Warning("The SDK call log " + path + " ended in a torn line (" + std::to_string(end - keep) +
                             " bytes); it is cut off");
    }
    close(fd);
}

struct Line {
    std::string path;  // the call log file the line belongs in
    std::string sdk;
    std::string call;
    int64_t frame;
    engine::Json members;
};

// Lines are turned into text and written by a writer thread of the log's own, so that a call into a stand-in
// costs the game no more than handing its members over.
struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Line> queue;
    bool writing = false;  // the writer holds a batch taken from the queue
    bool stopping = false;
    std::thread writer;

    std::FILE* file = nullptr;  // the writer's
    std::string openPath;
    long long openSize = 0;  // bytes in the open file
    std::atomic<long long> rotateBytes{CallLog::RotateBytes};
    bool reportedFailure = false;

    bool fileEnabled = true;
    std::vector<CallRecorder*> recorders;
    std::vector<engine::Json> recorded;  // shared by the live recorders, as they overlap in time

    ~State() { Stop(); }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (writer.joinable()) {
            writer.join();
        }
        std::lock_guard lock(mutex);
        stopping = false;
        CloseFile();
    }

    void CloseFile() {
        if (file) {
            std::fclose(file);
            file = nullptr;
        }
        openPath.clear();
        openSize = 0;
    }

    void Write(const Line& line) {
        if (file && openPath != line.path) {
            CloseFile();
        }
        if (file && openSize >= rotateBytes) {
            Rotate();
        }
        if (!file) {
            // A FIFO or a device in the log's place would hold the writer (and every Flush) or swallow the lines.
            struct stat existing {};
            bool usable = lstat(line.path.c_str(), &existing) != 0 || S_ISREG(existing.st_mode);
            if (usable) {
                CutTornLine(line.path);
                file = std::fopen(line.path.c_str(), "ae");
            }
            if (!file) {
                if (!reportedFailure) {
                    reportedFailure = true;
                    engine::Log::Warning("The SDK call log " + line.path + " cannot be opened; calls are not recorded");
                }
                return;
            }
            openPath = line.path;
            struct stat info {};
            openSize = fstat(fileno(file), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
        }
        std::string text = "{\"sdk\":" + engine::Json(line.sdk).dump() + ",\"call\":" + engine::Json(line.call).dump() +
                           ",\"frame\":" + std::to_string(line.frame);
        std::string rest = line.members.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
        if (rest.size() > 2) {
            text += ',';
            text.append(rest, 1);
        } else {
            text += '}';
        }
        text += '\n';
        openSize += static_cast<long long>(std::fwrite(text.data(), 1, text.size(), file));
    }

    // The full file becomes the older one (replacing the one before); the next line starts a new file.
    void Rotate() {
        std::string path = openPath;
        CloseFile();
        std::string older = (std::filesystem::path(path).parent_path() / CallLog::OlderFileName).string();
        if (std::rename(path.c_str(), older.c_str()) != 0 && !reportedFailure) {
            reportedFailure = true;
            engine::Log::Warning("The SDK call log " + path + " cannot be rotated; it grows on");
        }
    }

    void Loop() {
        std::vector<Line> batch;
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty()) {
                return;  // stopping, with everything written
            }
            batch.swap(queue);
            writing = true;
            lock.unlock();
            for (const Line& line : batch) {
                Write(line);
            }
            if (file) {
                std::fflush(file);
            }
            batch.clear();
            lock.lock();
            writing = false;
            changed.notify_all();
        }
    }
};

State& The() {
    static State state;
    return state;
}

}  // namespace

void CallLog::Append(std::string_view sdk, std::string_view call, engine::Json members) {
    StandIns::NoteActivity();
    if (!members.is_object()) {
        members = engine::Json::object();
    }
    const int64_t frame = engine::Time::FrameCount();
    auto& s = The();
    std::unique_lock lock(s.mutex);
    if (!s.recorders.empty()) {
        engine::Json entry = {{"sdk", sdk}, {"call", call}, {"frame", frame}};
        for (const auto& [key, value] : members.items()) {
            entry[key] = value;
        }
        s.recorded.push_back(std::move(entry));
    }
    if (!s.fileEnabled) {
        return;
    }
    s.queue.push_back({engine::DataDirectory::Path() + "/" + FileName, std::string(sdk), std::string(call), frame,
                       std::move(members)});
    if (!s.writer.joinable()) {
        s.writer = std::thread([&s] { s.Loop(); });
    }
    lock.unlock();
    s.changed.notify_all();
}

void CallLog::Flush() {
    auto& s = The();
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&s] { return s.queue.empty() && !s.writing; });
}

void CallLog::Close() {
    auto& s = The();
    s.Stop();
    std::lock_guard lock(s.mutex);
    s.reportedFailure = false;
}

void CallLog::SetFileEnabled(bool enabled) {
    auto& s = The();
    if (!enabled) {
        s.Stop();
    }
    std::lock_guard lock(s.mutex);
    s.fileEnabled = enabled;
}

void CallLog::SetRotateBytesForTests(std::optional<long long> bytes) {
    The().rotateBytes = bytes.value_or(RotateBytes);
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
