#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The runners of convert, set-address and info: each parses its options
// (ParseCommandLine) and runs the command, or shows the help or the version
// when they are asked for.
int RunConvertCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
int RunSetAddressCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
int RunInfoCommandLine(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
