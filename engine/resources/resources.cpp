#include "engine/resources/resources.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/log.h"

namespace engine {
namespace {

std::string& RootSlot() {
    static std::string root;
    return root;
}

std::string FindRoot() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "resources";
        if (fs::is_directory(beside / "Settings", ec)) {
            return beside.string();
        }
    }
    return TUNDRIX_RESOURCE_SOURCE;
}

std::string FileOf(const std::string& path) { return Resources::Root() + "/" + path + ".json"; }

}  // namespace

const std::string& Resources::Root() {
    if (RootSlot().empty()) {
        RootSlot() = FindRoot();
    }
    return RootSlot();
}

void Resources::SetRoot(std::string root) { RootSlot() = std::move(root); }

bool Resources::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FileOf(path), ec);
}

std::optional<Json> Resources::Load(const std::string& path) {
    std::ifstream in(FileOf(path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto json = ParseJson(text.str(), &error);
    if (!json) {
        Log::Warning("Resource " + path + " is not valid JSON: " + error);
    }
    return json;
}

}  // namespace engine
