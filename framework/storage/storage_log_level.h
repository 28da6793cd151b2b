#pragma once

namespace Corvane::Storages {

enum class LogLevel { Vorbose = 0, Info = 1 };

// How much the object storage traces: only Vorbose logs lookups of files that do not exist.
class StorageLogLevel {
public:
    static inline ::Corvane::Storages::LogLevel LogLevel = ::Corvane::Storages::LogLevel::Info;
};

}  // namespace Corvane::Storages
