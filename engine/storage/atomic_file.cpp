#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace engine {
namespace {

std::optional<AtomicFile::Step>& InjectedFailure() {
    static std::optional<AtomicFile::Step> step;
    return step;
}

std::optional<AtomicFile::Step>& LastingFailure() {
    static std::optional<AtomicFile::Step> step;
    return step;
}

// True when a test asked this step to fail; a one-off request is used up by the Replace that meets it.
bool Injected(AtomicFile::Step step) {
    auto& injected = InjectedFailure();
    if (injected && *injected == step) {
        injected.reset();
        errno = EIO;
        return true;
    }
    if (LastingFailure() == step) {
        errno = ENOSPC;
        return true;
    }
    return false;
}

// The part of a temporary file's name after the saved file's name: ".tmp-<process>-<counter>".
constexpr std::string_view kTemporaryMarker = ".tmp-";

bool IsTemporaryName(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') {
        return false;
    }
    size_t marker = name.rfind(kTemporaryMarker);
    if (marker == std::string::npos || marker < 2) {
        return false;
    }
    std::string_view rest = std::string_view(name).substr(marker + kTemporaryMarker.size());
    size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) {
        return false;
    }
    for (size_t i = 0; i < rest.size(); ++i) {
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) {
            return false;
        }
    }
    return true;
}

std::string Reason(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

void SetError(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

// Counts temporary files within this process, so two saves of one file never share a temporary name.
std::atomic<unsigned long> temporaryCounter{0};

bool WriteAll(int fd, std::string_view data) {
    const char* next = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t written = write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

bool SyncDirectory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool synced = fsync(fd) == 0;
    int savedErrno = errno;
    bool closed = close(fd) == 0;
    if (!synced) {
        errno = savedErrno;
    }
    return synced && closed;
}

}  // namespace

bool AtomicFile::Replace(const std::string& path, std::string_view data, std::string* error) {
    namespace fs = std::filesystem;
    fs::path target(path);
    std::string directory = target.parent_path().empty() ? "." : target.parent_path().string();
    std::string name = target.filename().string();
    if (name.empty()) {
        SetError(error, "no file name in " + path);
        return false;
    }
    std::string temporary = (fs::path(directory) / ("." + name + std::string(kTemporaryMarker) +
                                                    std::to_string(getpid()) + "-" +
                                                    std::to_string(temporaryCounter.fetch_add(1))))
                                .string();

    int fd = Injected(Step::Open)
                 ? -1
                 : open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetError(error, Reason("cannot create", temporary));
        return false;
    }
    auto fail = [&](const char* what, const std::string& subject) {
        SetError(error, Reason(what, subject));
        if (fd >= 0) {
            close(fd);
        }
        unlink(temporary.c_str());
        return false;
    };
    if (Injected(Step::Write) || !WriteAll(fd, data)) {
        return fail("cannot write", temporary);
    }
    if (Injected(Step::Sync) || fsync(fd) != 0) {
        return fail("cannot flush", temporary);
    }
    int closed = Injected(Step::Close) ? (close(fd), -1) : close(fd);
    fd = -1;
    if (closed != 0) {
        return fail("cannot close", temporary);
    }
    if (Injected(Step::Rename) || rename(temporary.c_str(), path.c_str()) != 0) {
        return fail("cannot rename over", path);
    }
    // The new file is in place; only its directory entry may not have reached the disk yet.
    if (Injected(Step::SyncDirectory) || !SyncDirectory(directory)) {
        SetError(error, Reason("cannot flush the directory", directory));
        return false;
    }
    return true;
}

AtomicFile::ReadResult AtomicFile::Read(const std::string& path) {
    ReadResult result;
    // Non-blocking, so that a FIFO in a file's place cannot hold the open; only a regular file is read.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) {
            result.status = ReadStatus::Missing;
        } else {
            result.status = ReadStatus::Failed;
            result.error = Reason("cannot open", path);
        }
        return result;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        result.status = ReadStatus::Failed;
        result.error = Reason("cannot inspect", path);
        close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = ReadStatus::Failed;
        result.error = S_ISDIR(info.st_mode) ? path + " is a directory" : path + " is not a regular file";
        close(fd);
        return result;
    }
    if (info.st_size > MaximumReadBytes) {
        result.status = ReadStatus::Failed;
        result.error = path + " is " + std::to_string(info.st_size) + " bytes, more than the " +
                       std::to_string(MaximumReadBytes) + " read";
        close(fd);
        return result;
    }
    char buffer[16 * 1024];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.status = ReadStatus::Failed;
            result.error = Reason("cannot read", path);
            result.data.clear();
            close(fd);
            return result;
        }
        if (got == 0) {
            break;
        }
        result.data.append(buffer, static_cast<size_t>(got));
        if (static_cast<long long>(result.data.size()) > MaximumReadBytes) {
            // It grew while being read.
            result.status = ReadStatus::Failed;
            result.error = path + " is more than the " + std::to_string(MaximumReadBytes) + " bytes read";
            result.data.clear();
            close(fd);
            return result;
        }
    }
    close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

std::optional<std::string> AtomicFile::MoveAside(const std::string& path, std::string* error) {
    // A name already taken holds an earlier unreadable copy: keep it and pick the next free one.
    constexpr int kMaximumCopies = 100;
    for (int copy = 1; copy <= kMaximumCopies; ++copy) {
        std::string aside = path + ".corrupt";
        if (copy > 1) {
            aside += '.';
            aside += std::to_string(copy);
        }
        struct stat info {};
        if (lstat(aside.c_str(), &info) == 0) {
            continue;
        }
        if (rename(path.c_str(), aside.c_str()) != 0) {
            SetError(error, Reason("cannot move aside", path));
            return std::nullopt;
        }
        return aside;
    }
    SetError(error, "too many unreadable copies of " + path + " are kept already");
    return std::nullopt;
}

int AtomicFile::RemoveLeftoverTemporaries(const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        if (IsTemporaryName(name) && it->symlink_status(typeError).type() == fs::file_type::regular &&
            unlink(it->path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

void AtomicFile::FailNextReplaceAtForTests(std::optional<Step> step) {
    InjectedFailure() = step;
}

void AtomicFile::FailEveryReplaceAtForTests(std::optional<Step> step) {
    LastingFailure() = step;
}

}  // namespace engine
