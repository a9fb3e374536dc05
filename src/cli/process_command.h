#pragma once

#include "command_line.h"

#include <iosfwd>

// Runs convert or set-address: each file in order through ProcessFile, log
// lines to out (none under -q), one line on err for each file that did not
// succeed and for each warning. Returns the exit status.
int RunProcessCommand(const CommandLine &line, std::ostream &out, std::ostream &err);
