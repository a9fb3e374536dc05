#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, as UTF-8 texts. On Windows they are
// taken from the wide command line, so names outside the ANSI code page
// survive; elsewhere they are argv as it is.
std::vector<std::string> ProgramArguments(int argc, char **argv);

// Lets a Windows console show the UTF-8 log lines; does nothing elsewhere.
void PrepareConsoleOutput();
