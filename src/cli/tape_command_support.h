#pragma once

#include <iosfwd>
#include <string>

// What the two tape commands (wav, unwav) share beyond the option parsing
// and messages of every command.

// The file name without its directory and its last extension: "dir/game.bin" -> "game".
std::string BaseName(const std::string &path);

// Prints --help ('h') or --version ('V'); returns the success exit status.
int ShowInformation(int which, std::ostream &out);
