#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/log/log.h"
#include "engine/storage/data_path.h"

// A data directory of its own for one fuzzing run, removed when the run ends, with the log silenced.
inline const std::string& FuzzDataDirectory() {
    static const std::string path = [] {
        // Memory-backed when there is such a place: every save flushes to the disk, which would bound the speed.
        std::error_code ec;
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tundrix-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            abort();
        }
        engine::DataDirectory::SetPath(pattern);
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(engine::DataDirectory::Path(), ignored);
        });
        return pattern;
    }();
    return path;
}
