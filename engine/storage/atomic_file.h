#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file access for saves: a file is either the old one or the new one, never half of each.
class AtomicFile {
public:
    enum class ReadStatus { Ok, Missing, Failed };

    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string data;   // the file's bytes when status is Ok
        std::string error;  // why, when status is Failed
    };

    // The steps of a replace, in order; tests make one of them fail.
    enum class Step { Open, Write, Sync, Close, Rename, SyncDirectory };

    // Replaces path with data durably: a temporary file beside it, flushed, renamed over it, the directory flushed.
    // False with a reason when any step failed; the old file is then untouched and no temporary file is left.
    static bool Replace(const std::string& path, std::string_view data, std::string* error = nullptr);

    // The largest file Read takes (bytes): saves and settings are a few kilobytes, so anything near this is not one.
    static constexpr long long MaximumReadBytes = 4 * 1024 * 1024;

    // The whole file. Missing when it does not exist; Failed (with a reason) when it exists but cannot be read, is
    // not a regular file (a FIFO or a device is never opened for reading, so it cannot hang or flood the start) or
    // is larger than MaximumReadBytes.
    static ReadResult Read(const std::string& path);

    // Removes the temporary files that a Replace interrupted by a crash or a kill left in directory; the number
    // removed. Only names of the form Replace gives its temporary files are touched.
    static int RemoveLeftoverTemporaries(const std::string& directory);

    // Renames an unreadable file to path + ".corrupt" (or ".corrupt.2", ".corrupt.3", ... when that is taken), so a
    // later save cannot overwrite what the player had. The new path, or none (with a reason) when it failed.
    static std::optional<std::string> MoveAside(const std::string& path, std::string* error = nullptr);

    // Makes the next Replace fail at the given step, as a full disk or a crash there would; none clears it.
    static void FailNextReplaceAtForTests(std::optional<Step> step);
    // Makes every Replace fail at the given step until cleared, as a disk that stays full would; none clears it.
    static void FailEveryReplaceAtForTests(std::optional<Step> step);
};

}  // namespace engine
