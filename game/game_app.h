#pragma once

#include "game/command_line.h"

// Starts the program as the command line asks and runs it to its end; returns the exit status.
int RunGame(const CommandLine& commandLine);
