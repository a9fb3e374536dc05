#pragma once

#include <chrono>
#include <string>
#include <vector>

// Runs a program with its output discarded. With a delay, the program is
// killed with SIGKILL once the delay has passed (if it still runs then).
struct ChildRun {
    bool killed = false; // ended by the signal, not by itself
    int exitStatus = -1; // when it ended by itself
};

ChildRun RunProgram(const std::vector<std::string> &argv, std::chrono::microseconds killAfter);
// Runs it to its end, unharmed.
ChildRun RunProgram(const std::vector<std::string> &argv);
