#pragma once

// What the window program takes from its command line: every argument is an
// input path, byte for byte, except a lone --help or --version.

#include <string>
#include <vector>

// The arguments after the program's name, as the system gave them. On
// Windows they are split from the wide command line (as UTF-8); elsewhere they
// are argv's bytes unchanged, whatever their encoding.
std::vector<std::string> RawProgramArguments(int argc, char **argv);

enum class StartAction { OpenWindow, PrintHelp, PrintVersion };

// --help and --version count only as the sole argument; anywhere else they
// are file names like any other.
StartAction ChooseStartAction(const std::vector<std::string> &arguments);

// Writes a text to standard output; the exit status says whether it got there.
int PrintAndExit(const std::string &text);

// The texts of tresmolvadin --help and tresmolvadin --version.
std::string WindowProgramHelpText();
std::string WindowProgramVersionText();
