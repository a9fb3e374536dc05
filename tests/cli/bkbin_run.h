#pragma once

#include "bkbin.h"
#include "temp_dir.h"

#include <sstream>
#include <string>
#include <vector>

// What one in-process run of bkbin printed and returned.
struct BkbinRun {
    int status = -1;
    std::string out;
    std::string err;

    std::vector<std::string> ErrLines() const
    {
        std::vector<std::string> lines;
        std::istringstream text(err);
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
};

inline BkbinRun RunBkbinInProcess(const std::vector<std::string> &args)
{
    std::ostringstream out;
    std::ostringstream err;
    BkbinRun run;
    run.status = RunBkbin(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}
