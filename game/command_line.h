#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the program was asked to do on its command line.
struct CommandLine {
    // The random seed of a run given no --seed.
    static constexpr uint64_t DefaultSeed = 0x5eed;

    bool headless = false;
    std::string dataDir;  // empty: the default data directory
    std::optional<uint64_t> seed;
    std::optional<long> frames;
    std::optional<int> matches;
    std::string screenshot;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string sdkFile;
    std::string language;  // en, ja or zh; empty: the platform's
    bool development = false;  // runs as the development build
    bool help = false;

    static const char* Usage();
    // Parses the arguments after the program name; none with a reason when one is not understood.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
};
