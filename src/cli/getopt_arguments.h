#pragma once

#include <string>
#include <vector>

// A command's arguments in the form getopt_long scans. The program name in
// front is "bkbin", so getopt_long's own messages start the way ours do.
// Creating one resets getopt_long for a fresh scan; it permutes Values() as
// it goes, as GNU tools do.
class GetoptArguments {
public:
    // args: what follows the command's name.
    explicit GetoptArguments(const std::vector<std::string> &args);
    GetoptArguments(const GetoptArguments &) = delete;
    GetoptArguments &operator=(const GetoptArguments &) = delete;

    int Argc() const { return static_cast<int>(argv_.size()) - 1; }
    char **Values() { return argv_.data(); }
    // What getopt_long left once it returned -1: the operands, in order.
    std::vector<std::string> Operands() const;

private:
    std::vector<std::string> storage_;
    std::vector<char *> argv_; // ends in a null pointer, as argv does
};
