#pragma once

#include <string>
#include <vector>

enum class CliCommand { Convert, SetAddress, Info, Help, Version };

// A command line that passed every check.
struct CommandLine {
    CliCommand command = CliCommand::Help;
    std::string address = "1000"; // octal digits, already checked
    bool addressGiven = false;    // -a was on the line
    bool force = false;           // -f: existing outputs may be overwritten
    bool quiet = false;           // -q: no log lines on standard output
    bool json = false;            // --json: info prints one JSON object per file
    std::vector<std::string> files;
};

struct ParsedCommandLine {
    CommandLine line;
    bool usable = true;
    // Why the line is not usable; empty when getopt_long has already said it
    // on standard error.
    std::string error;
};

// Parses what follows the name of one of these commands:
//   convert [-a ADDR] [-f] [-q] FILE...
//   set-address -a ADDR [-q] FILE...
//   info [--json | -q] FILE...
// Options may come anywhere before "--", clustered (-qfa 2000) and long ones
// abbreviated (--add). -h/--help and --version end the scan and make the
// command Help or Version.
ParsedCommandLine ParseCommandLine(CliCommand command, const std::vector<std::string> &args);

// The name the command is called by on the command line.
const char *CommandName(CliCommand command);
