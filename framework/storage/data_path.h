#pragma once

#include <memory>
#include <string>

namespace Corvane::Storages {

// The root directory that object files live under.
class DataPath {
public:
    virtual ~DataPath() = default;
    virtual std::string Path() const = 0;
};

// The platform's persistent data directory, read once and cached.
class PersistentDataPath : public DataPath {
public:
    // The one shared instance.
    static const std::shared_ptr<PersistentDataPath>& Shared();

    std::string Path() const override;

    // Forgets the cached directory, so the next Path reads the engine's data directory again.
    static void ResetForTests();
};

}  // namespace Corvane::Storages
