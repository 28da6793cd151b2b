#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/storage/atomic_file.h"
#include "engine/storage/data_path.h"
#include "engine/storage/preference_store.h"

namespace engine {

// For tests: a fresh, empty data directory while it lives, with the preference store read anew from it.
// The previous data directory is restored and the temporary one removed afterwards.
class TestDataDirectory {
public:
    TestDataDirectory() : previous(DataDirectory::Path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tundrix-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create a temporary data directory");
        }
        path = pattern;
        DataDirectory::SetPath(path);
        PreferenceStore::ResetForTests();
        AtomicFile::FailNextReplaceAtForTests(std::nullopt);
        AtomicFile::FailEveryReplaceAtForTests(std::nullopt);
    }
    ~TestDataDirectory() {
        PreferenceStore::ResetForTests();
        AtomicFile::FailNextReplaceAtForTests(std::nullopt);
        AtomicFile::FailEveryReplaceAtForTests(std::nullopt);
        DataDirectory::SetPath(previous);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TestDataDirectory(const TestDataDirectory&) = delete;
    TestDataDirectory& operator=(const TestDataDirectory&) = delete;

    const std::string& Path() const { return path; }

private:
    std::string previous;
    std::string path;
};

}  // namespace engine
