#include "framework/storage/data_path.h"

#include <optional>

#include "engine/storage/data_path.h"

namespace Corvane::Storages {
namespace {
std::optional<std::string>& CachedPath() {
    static std::optional<std::string> path;
    return path;
}
}  // namespace

const std::shared_ptr<PersistentDataPath>& PersistentDataPath::Shared() {
    static const std::shared_ptr<PersistentDataPath> shared = std::make_shared<PersistentDataPath>();
    return shared;
}

std::string PersistentDataPath::Path() const {
    auto& cached = CachedPath();
    if (!cached) {
        cached = engine::DataDirectory::Path();
    }
    return *cached;
}

void PersistentDataPath::ResetForTests() {
    CachedPath().reset();
}

}  // namespace Corvane::Storages
