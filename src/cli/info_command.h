#pragma once

#include "command_line.h"

#include <iosfwd>

// Runs info: reads each file (never writes; "-" is standard input), prints
// one line per file to out (none under -q), and one line on err for each file
// that is unreadable or not a valid BK-BIN file. Returns kExitSuccess only
// when every file is a valid BK-BIN file.
int RunInfoCommand(const CommandLine &line, std::ostream &out, std::ostream &err);
