#pragma once

// `bkbin disk ...` run in the test's own process, with what it printed.

#include "bkbin.h"

#include <sstream>
#include <string>
#include <vector>

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

inline CommandRun Disk(const std::vector<std::string> &args)
{
    std::ostringstream out, err;
    const int status = RunDiskCommand(args, out, err);
    return {status, out.str(), err.str()};
}
