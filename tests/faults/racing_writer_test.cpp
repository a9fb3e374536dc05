// Another program writes the same files while bkbin is between its checks
// and putting its output in place. The window is opened by strace, which
// holds every writev (the one write that fills the output, just before it is
// put in place) for a while; the test acts as soon as bkbin has its unnamed
// output file open.
#include "log_texts.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

struct BkbinRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Contents(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// True once a process started by `parent` holds a file in `dir` that has no name.
bool ChildHoldsUnnamedFileIn(pid_t parent, const fs::path &dir)
{
    std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    for (pid_t child = 0; children >> child;) {
        std::error_code error;
        for (const auto &fd : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", error)) {
            const std::string linked = fs::read_symlink(fd.path(), error).string();
            if (!error && linked.starts_with(dir.string() + "/") && linked.ends_with(" (deleted)"))
                return true;
        }
    }
    return false;
}

// The sanitizers' options for a program run under strace: LeakSanitizer
// cannot work under ptrace, so leak checks are off there.
std::string SanitizerOptionsUnderTrace()
{
    const char *options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options && *options ? std::string(options) + ":" : "") + "detect_leaks=0";
}

// Runs bkbin under strace with each writev held for a while, and runs
// `interfere` once bkbin is writing its first output.
BkbinRun RunWithHeldWrite(const std::vector<std::string> &arguments, const fs::path &dir,
                     const std::function<void()> &interfere)
{
    const TempDir logs;
    std::vector<std::string> argv = {"/usr/bin/strace", "-f", "-o", "/dev/null", "-E", SanitizerOptionsUnderTrace(),
                                     "-e", "trace=writev", "-e", "inject=writev:delay_enter=400000", BKBIN_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char *> args;
    for (std::string &arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logs.file("out").c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logs.file("err").c_str(), O_WRONLY | O_CREAT, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    BkbinRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "strace did not start";
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ChildHoldsUnnamedFileIn(pid, dir) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    interfere();
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Contents(logs.file("out"));
    run.err = Contents(logs.file("err"));
    return run;
}

class RacingWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists("/usr/bin/strace"))
            GTEST_SKIP() << "strace is not installed (scripts/packages/test.txt)";
    }
    TempDir dir;
};

// An output that appears after the existence test is not overwritten without -f.
TEST_F(RacingWriter, OutputAppearingMeanwhileIsOverwrittenOnlyWithForce)
{
    const Bytes data = PatternBytes(100, 7);
    const Bytes othersFile = {0xAA, 0xBB, 0xCC};
    WriteBytes(dir.file("prog.txt"), data);
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "with -f" : "without -f");
        fs::remove(dir.file("prog.bin"));
        std::vector<std::string> arguments = {"convert", "-a", "1000", dir.file("prog.txt")};
        if (force)
            arguments.insert(arguments.begin() + 1, "-f");
        const BkbinRun run = RunWithHeldWrite(arguments, dir.path(), [&] { WriteBytes(dir.file("prog.bin"), othersFile); });
        EXPECT_EQ(run.status, force ? 0 : 1) << run.out << run.err;
        EXPECT_EQ(ReadBytes(dir.file("prog.bin")), force ? BkBinImage(01000, data) : othersFile);
        EXPECT_TRUE(run.out.ends_with((force ? LogText::Success : LogText::Abort) + "\n")) << run.out;
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog.bin", "prog.txt"}));
    }
}

// A file rebuilt while its address is being set keeps the new build; the
// next file of the same run is still done.
TEST_F(RacingWriter, InputRebuiltMeanwhileKeepsTheNewBuildAndTheRunGoesOn)
{
    const Bytes rebuilt = BkBinImage(02000, PatternBytes(40, 8));
    WriteBytes(dir.file("a.bin"), BkBinImage(01000, PatternBytes(30, 9)));
    WriteBytes(dir.file("b.bin"), BkBinImage(01000, {1, 2}));
    const BkbinRun run = RunWithHeldWrite({"set-address", "-a", "3000", dir.file("a.bin"), dir.file("b.bin")}, dir.path(),
                                     [&] { WriteBytes(dir.file("a.bin"), rebuilt); });
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find(LogText::InputChanged + "\n" + LogText::Abort + "\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadBytes(dir.file("a.bin")), rebuilt);
    EXPECT_EQ(ReadBytes(dir.file("b.bin")), BkBinImage(03000, {1, 2}));
    EXPECT_TRUE(run.out.ends_with(LogText::Success + "\n")) << run.out;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.bin", "b.bin"}));
}

// A disk image another program rewrites while bkbin is changing it keeps that
// version: the change made to the image as it was read is not written over it.
TEST_F(RacingWriter, DiskImageRewrittenMeanwhileKeepsTheOtherVersion)
{
    const std::string image = dir.file("disk.img");
    ASSERT_EQ(std::system((std::string(BKBIN_PATH) + " disk create -q '" + image + "'").c_str()), 0);
    Bytes othersVersion = ReadBytes(image);
    othersVersion[01000] = 0x55; // in the boot block's unused tail: still a consistent disk
    WriteBytes(dir.file("game.dat"), PatternBytes(700, 3));
    const BkbinRun run = RunWithHeldWrite({"disk", "add", image, dir.file("game.dat")}, dir.path(),
                                          [&] { WriteBytes(image, othersVersion); });
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("the image changed after it was read"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(image), othersVersion);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"disk.img", "game.dat"}));
}

} // namespace
