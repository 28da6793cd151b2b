#include "engine/storage/data_path.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {
std::string& Current() {
    static std::string path;
    return path;
}
}  // namespace

const std::string& DataDirectory::Path() {
    if (Current().empty()) {
        Current() = DefaultPath();
    }
    return Current();
}

void DataDirectory::SetPath(std::string path) { Current() = std::move(path); }

std::string DataDirectory::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/tundrix";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/tundrix";
    }
    return ".tundrix";
}

bool DataDirectory::Prepare(const std::string& path, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty()) {
        if (error) *error = "the data directory path is empty";
        return false;
    }
    fs::create_directories(path, ec);
    if (ec) {
        if (error) *error = "cannot create " + path + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(path, ec)) {
        if (error) *error = path + " is not a directory";
        return false;
    }
    if (access(path.c_str(), W_OK | X_OK) != 0) {
        if (error) *error = path + " is not writable";
        return false;
    }
    return true;
}

}  // namespace engine
