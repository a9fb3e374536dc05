#pragma once

#include "bkbin.h"
#include "temp_dir.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

// A file that one bkbin command cannot handle, and the reason it must give.
struct ProblemCase {
    const char *row;
    std::function<void(const TempDir &)> prepare;
    std::vector<std::string> command; // the command and its options; the file follows
    std::string file;                 // a name in the temporary directory
    std::function<std::string(const TempDir &)> reason; // what follows "bkbin: PATH: "
};

// Runs the case in a fresh directory: status 1, exactly one line on standard
// error naming the file and its reason, and nothing in the directory changed.
inline void ExpectOneProblemLine(const ProblemCase &c)
{
    SCOPED_TRACE(c.row);
    TempDir dir;
    c.prepare(dir);
    const auto before = dir.entries();
    std::vector<std::string> args = c.command;
    args.push_back(dir.file(c.file));
    const BkbinRun run = RunBkbinInProcess(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.ErrLines(), std::vector<std::string>{"bkbin: " + dir.file(c.file) + ": " + c.reason(dir)});
    EXPECT_EQ(dir.entries(), before);
}
