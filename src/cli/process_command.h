#pragma once

#include "command_line.h"

#include <iosfwd>

// Runs convert or set-address: each file in order through ProcessFile, log
// lines to out, I/O errors to err. Returns the exit status.
int RunProcessCommand(const CommandLine &line, std::ostream &out, std::ostream &err);
