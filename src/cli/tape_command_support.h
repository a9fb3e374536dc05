#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// What the two tape commands (wav, unwav) share: their arguments in the form
// getopt_long wants, and the way a usage error is shown.
class GetoptArguments {
public:
    // args[0] is the command word; it stands where getopt expects the program.
    explicit GetoptArguments(const std::vector<std::string> &args);
    int Count() const { return static_cast<int>(pointers_.size()) - 1; }
    char **Vector() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char *> pointers_;
};

// Prints "bkbin: MESSAGE" and the hint to --help; returns the usage exit status.
int UsageError(std::ostream &err, const std::string &message);

// The file name without its directory and its last extension: "dir/game.bin" -> "game".
std::string BaseName(const std::string &path);

// Prints --help ('h') or --version ('V'); returns the success exit status.
int ShowInformation(int which, std::ostream &out);
