#pragma once

#include <string>
#include <vector>

enum class CliCommand { Convert, SetAddress, Info, Help, Version };

// A command line that passed every check.
struct CommandLine {
    CliCommand command = CliCommand::Help;
    std::string address = "1000"; // octal digits, already checked
    bool force = false;           // -f: existing outputs may be overwritten
    bool json = false;            // --json: info prints one JSON object per file
    std::vector<std::string> files;
};

struct ParsedCommandLine {
    CommandLine line;
    std::string error; // a usage error; empty when the line is usable
};

// Parses the arguments after the program name:
//   convert [-a ADDR] [-f] FILE...
//   set-address -a ADDR FILE...
//   info [--json] FILE...
// plus -h/--help and --version anywhere before "--".
ParsedCommandLine ParseCommandLine(const std::vector<std::string> &args);
