#include "game/game_app.h"

#include <cstdio>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/storage/data_path.h"

int RunGame(const CommandLine& commandLine) {
    std::string dataDir = commandLine.dataDir.empty() ? engine::DataDirectory::DefaultPath() : commandLine.dataDir;
    std::string error;
    if (!engine::DataDirectory::Prepare(dataDir, &error)) {
        std::fprintf(stderr, "tundrix: the data directory is unusable: %s\n", error.c_str());
        return 1;
    }
    engine::DataDirectory::SetPath(dataDir);
    engine::Random::InitState(commandLine.seed.value_or(0x5eed));
    engine::Log::Info("Tundrix.io starting, data in " + dataDir);
    return 0;
}
