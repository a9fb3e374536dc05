#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits a command line (UTF-8) into the arguments the program takes in:
// - characters with codes 1 to 32 separate arguments;
// - a stretch in double quotes may contain blanks, and its quotes are dropped;
// - "" at the start of an argument is skipped;
// - the first argument, the program's own path, is not returned;
// - the text ends at the first NUL, and an empty argument ends the list
//   (only an unclosed quote at the very end can give one).
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

#ifdef _WIN32
// This process's arguments: the system's wide command line converted to UTF-8
// and split as above.
std::vector<std::string> CommandLineArguments();
#endif
