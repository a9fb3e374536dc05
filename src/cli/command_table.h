#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

// Runs one command: args are what follows its name on the command line; log
// lines and products go to out, messages to err. Returns the exit status.
using CommandRunner = int (*)(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// One command of bkbin: adding a command is adding one of these to the table.
struct CommandEntry {
    const char *name;
    const char *synopsis;    // what follows "bkbin NAME" in --help's usage lines
    const char *description; // --help's lines about it, joined by "\n"
    CommandRunner run;
};

std::span<const CommandEntry> CommandTable();
// The entry of the command called name, or nullptr.
const CommandEntry *FindCommand(const std::string &name);
