#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Runs bkbin with the arguments after the program's name: --help or
// --version, or a command of the command table with its own arguments.
// Returns the exit status.
int RunBkbin(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
