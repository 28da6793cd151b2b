#include "engine/resources/prefab_registry.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, Prefab>& Table() {
    static std::map<std::string, Prefab> table;
    return table;
}

}  // namespace

void PrefabRegistry::Register(const std::string& name, Prefab prefab) {
    Table()[name] = std::move(prefab);
}

const Prefab* PrefabRegistry::Find(const std::string& name) {
    auto it = Table().find(name);
    return it != Table().end() && it->second ? &it->second : nullptr;
}

void PrefabRegistry::Remove(const std::string& name) {
    Table().erase(name);
}

void PrefabRegistry::Clear() {
    Table().clear();
}

}  // namespace engine
