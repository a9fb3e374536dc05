// Where the file system makes no files without a name, an output is written
// to a temporary file of mode 0600 beside its target, given the target's mode
// before any data, and leaves no file behind. strace makes the unnamed file's
// open fail as such a file system would: a first run finds which openat it is.
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string Contents(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs bkbin under strace, its trace written to `trace`; the exit status.
// LeakSanitizer cannot work under ptrace, so leak checks are off there.
int RunTraced(const std::string &strace, const std::string &trace, const std::string &arguments)
{
    const char *options = std::getenv("ASAN_OPTIONS");
    const std::string sanitizerOptions =
        std::string("ASAN_OPTIONS=") + (options && *options ? std::string(options) + ":" : "") + "detect_leaks=0";
    const std::string command = "/usr/bin/strace -o " + trace + " -E '" + sanitizerOptions + "' " + strace + " " +
                                BKBIN_PATH " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The position of the unnamed file's open among the run's openat calls.
int UnnamedFileOpenNumber(const std::string &trace)
{
    std::istringstream lines(Contents(trace));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("openat("))
            continue;
        ++number;
        if (line.find("O_TMPFILE") != std::string::npos)
            return number;
    }
    return 0;
}

TEST(NamedTemporaryFallback, PrivateUntilItHasTheTargetsModeAndNothingIsLeft)
{
    if (!fs::exists("/usr/bin/strace"))
        GTEST_SKIP() << "strace is not installed (scripts/packages/test.txt)";
    const struct {
        const char *label;
        bool existing; // replace an existing file of mode 0640, or make a new one
    } rows[] = {{"replacing a private file", true}, {"new output", false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        const TempDir traces;
        const std::string game = dir.file("game.bin");
        WriteBytes(game, BkBinImage(01000, {1, 2, 3}));
        ASSERT_EQ(::chmod(game.c_str(), 0640), 0);
        const std::string arguments = row.existing ? "set-address -a 2000 " + game : "convert " + game;
        const std::string output = row.existing ? game : dir.file("game");

        ASSERT_EQ(RunTraced("-e trace=openat", traces.file("find"), arguments), 0);
        const int number = UnnamedFileOpenNumber(traces.file("find"));
        ASSERT_GT(number, 0) << "no unnamed file was made";
        if (!row.existing)
            fs::remove(output);
        const std::string inject = "-e trace=openat,fchmod,writev,link,rename,unlink "
                                   "-e inject=openat:error=EOPNOTSUPP:when=" + std::to_string(number);
        ASSERT_EQ(RunTraced(inject, traces.file("run"), arguments), 0) << Contents(traces.file("run"));

        const std::string trace = Contents(traces.file("run"));
        EXPECT_NE(trace.find("(INJECTED)"), std::string::npos) << trace;
        const auto created = trace.find("O_CREAT|O_EXCL");
        ASSERT_NE(created, std::string::npos) << trace;
        EXPECT_NE(trace.find("0600) = ", created), std::string::npos) << "created private: " << trace;
        const auto chmodAt = trace.find("fchmod(", created);
        ASSERT_NE(chmodAt, std::string::npos) << trace;
        EXPECT_LT(chmodAt, trace.find("writev(", created)) << "mode given before any data: " << trace;
        const std::string chmodLine = trace.substr(chmodAt, trace.find('\n', chmodAt) - chmodAt);
        if (row.existing) {
            EXPECT_NE(chmodLine.find(", 0640)"), std::string::npos) << chmodLine;
        }

        EXPECT_EQ(ReadBytes(output), (row.existing ? BkBinImage(02000, {1, 2, 3}) : Bytes{1, 2, 3}));
        const mode_t umask = ::umask(0);
        ::umask(umask);
        EXPECT_EQ(fs::status(output).permissions(),
                  static_cast<fs::perms>(row.existing ? 0640 : 0666 & ~umask));
        EXPECT_EQ(dir.entries().size(), row.existing ? 1u : 2u) << "no temporary file left";
    }
}

} // namespace
