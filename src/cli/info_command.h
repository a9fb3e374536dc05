#pragma once

#include "command_line.h"

#include <iosfwd>

// Runs info: reads each file (never writes), prints one line per file to out,
// read errors also to err. Returns kExitSuccess only when every file is a
// valid BK-BIN file.
int RunInfoCommand(const CommandLine &line, std::ostream &out, std::ostream &err);
