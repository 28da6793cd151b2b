#include <cstdio>
#include <string>
#include <vector>

#include "game/command_line.h"
#include "game/game_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto commandLine = CommandLine::Parse(args, &error);
    if (!commandLine) {
        std::fprintf(stderr, "tundrix: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (commandLine->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    return RunGame(*commandLine);
}
