#pragma once

#include <functional>
#include <string>

#include "game/command_line.h"

// Where `--matches` sends its report: one JSON line per match.
using MatchLineSink = std::function<void(const std::string&)>;

// Starts the program as the command line asks and runs it to its end; returns the exit status. The match lines go
// to standard output unless a sink is given.
int RunGame(const CommandLine& commandLine, const MatchLineSink& matchLines = {});
