// Another program writes the same files while bkbin is between its checks
// and putting its output in place. The window is opened by strace, which
// holds one kind of system call for a while: every writev (the one write
// that fills the output, just before it is put in place), with the test
// acting as soon as bkbin has its unnamed output file open; or the linkat
// and renameat2 that put a replacement in place after the last check of the
// target, with the test acting while bkbin is held in one.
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
#include <csignal>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// True once a process started by `parent` is held at the start of system call `number`.
bool ChildIsInSystemCall(pid_t parent, long number)
{
    std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    for (pid_t child = 0; children >> child;) {
        std::ifstream call("/proc/" + std::to_string(child) + "/syscall");
        long current = -1;
        if (call >> current && current == number)
            return true;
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

// Runs bkbin under strace with each call of `heldCall` held for `microseconds`,
// and runs `interfere` once `ready` says so about strace's process.
BkbinRun RunWithHeldCall(const std::string &heldCall, int microseconds, const std::function<bool(pid_t)> &ready,
                         const std::vector<std::string> &arguments, const std::function<void()> &interfere,
                         const std::string &delay = "delay_enter")
{
    const TempDir logs;
    std::vector<std::string> argv = {"/usr/bin/strace", "-f", "-o", "/dev/null", "-E", SanitizerOptionsUnderTrace(),
                                     "-e", "trace=" + heldCall, "-e",
                                     "inject=" + heldCall + ":" + delay + "=" + std::to_string(microseconds), BKBIN_PATH};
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
    while (!ready(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    interfere();
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Contents(logs.file("out"));
    run.err = Contents(logs.file("err"));
    return run;
}

// What bkbin says of an input rewritten by another program after it was read.
const std::string kChangedReason = "changed after it was read; its new version was left as it is";

// Each writev held, `interfere` run once bkbin is writing its first output.
BkbinRun RunWithHeldWrite(const std::vector<std::string> &arguments, const fs::path &dir,
                          const std::function<void()> &interfere)
{
    return RunWithHeldCall("writev", 400000, [&](pid_t strace) { return ChildHoldsUnnamedFileIn(strace, dir); },
                           arguments, interfere);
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
        EXPECT_EQ(run.err, force ? "" : "bkbin: " + dir.file("prog.txt") + ": output " + dir.file("prog.bin") +
                                            " exists (use -f to replace it)\n");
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
    EXPECT_EQ(run.err, "bkbin: " + dir.file("a.bin") + ": " + kChangedReason + "\n");
    EXPECT_EQ(ReadBytes(dir.file("a.bin")), rebuilt);
    EXPECT_EQ(ReadBytes(dir.file("b.bin")), BkBinImage(03000, {1, 2}));
    EXPECT_TRUE(run.out.ends_with(LogText::Success + "\n")) << run.out;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.bin", "b.bin"}));
}

// convert -f of a plain file whose output is the file itself: rewritten
// meanwhile, the new version stays and standard error says why.
TEST_F(RacingWriter, InputRewrittenDuringConvertIsNamedOnStandardError)
{
    const Bytes rewritten = PatternBytes(50, 3);
    WriteBytes(dir.file("x.bin.bin"), PatternBytes(20, 4));
    const BkbinRun run = RunWithHeldWrite({"convert", "-f", dir.file("x.bin.bin")}, dir.path(),
                                          [&] { WriteBytes(dir.file("x.bin.bin"), rewritten); });
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find(LogText::InputChanged + "\n" + LogText::Abort + "\n"), std::string::npos) << run.out;
    const std::string path = dir.file("x.bin.bin");
    EXPECT_EQ(run.err, "bkbin: " + path +
                           ": warning: the output is the input itself, so the input itself is wrapped in a BK-BIN header\n"
                           "bkbin: " + path + ": " + kChangedReason + "\n");
    EXPECT_EQ(ReadBytes(path), rewritten);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"x.bin.bin"}));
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

// The last window of a replacement: the target is checked, then given the
// new file. Another writer that rewrites the input in between (while bkbin is
// held in the linkat just after the check, or at the start of the swap) keeps
// its version: the target is swapped with the new file and checked once
// more, and swapped back when it had changed.
TEST_F(RacingWriter, InputRewrittenBetweenTheCheckAndTheReplaceKeepsTheOtherWritersVersion)
{
    const struct {
        const char *held;
        long number;
    } rows[] = {{"linkat", SYS_linkat}, {"renameat2", SYS_renameat2}};
    const std::string other = "\0\4\10\0OTHER!!!";
    for (const auto &row : rows) {
        SCOPED_TRACE(row.held);
        WriteBytes(dir.file("r.bin"), BkBinImage(02000, {'h', 'e', 'l', 'l', 'o', ' ', 'B', 'K'}));
        const BkbinRun run = RunWithHeldCall(
            row.held, 1000000, [&](pid_t strace) { return ChildIsInSystemCall(strace, row.number); },
            {"set-address", "-a", "1000", dir.file("r.bin")},
            [&] { WriteBytes(dir.file("r.bin"), Bytes(other.begin(), other.end())); });
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_EQ(ReadBytes(dir.file("r.bin")), Bytes(other.begin(), other.end()));
        EXPECT_NE(run.out.find(LogText::InputChanged + "\n" + LogText::Abort + "\n"), std::string::npos) << run.out;
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"r.bin"});
    }
}

// The input's directory is moved away and a link to another directory put
// in its place while the output is written: the output still lands in the
// directory the input was read from, which bkbin holds open.
TEST_F(RacingWriter, DirectoryMovedDuringTheWriteKeepsTheOutputInIt)
{
    const fs::path input = dir.path() / "in";
    fs::create_directory(input);
    fs::create_directory(dir.path() / "elsewhere");
    const Bytes data = PatternBytes(50, 3);
    WriteBytes((input / "prog.txt").string(), data);
    const BkbinRun run = RunWithHeldWrite({"convert", "-a", "1000", (input / "prog.txt").string()}, input, [&] {
        fs::rename(input, dir.path() / "moved");
        fs::create_directory_symlink("elsewhere", input);
    });
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(ReadBytes((dir.path() / "moved" / "prog.bin").string()), BkBinImage(01000, data));
    EXPECT_TRUE(fs::is_empty(dir.path() / "elsewhere"));
}

} // namespace

namespace {

// A disk image with DIR/F1 ... DIR/F<count>, made by bkbin itself.
std::string ImageWithFolder(const TempDir &dir, int count)
{
    const std::string image = dir.file("disk.img");
    const std::string bkbin = std::string(BKBIN_PATH) + " disk ";
    EXPECT_EQ(std::system((bkbin + "create -q '" + image + "'").c_str()), 0);
    EXPECT_EQ(std::system((bkbin + "mkdir -q '" + image + "' DIR").c_str()), 0);
    for (int i = 1; i <= count; ++i) {
        const std::string name = dir.file("F" + std::to_string(i));
        WriteBytes(name, PatternBytes(20, static_cast<unsigned>(i)));
        EXPECT_EQ(std::system((bkbin + "add -q --dir DIR '" + image + "' '" + name + "'").c_str()), 0);
        fs::remove(name);
    }
    return image;
}

// Extraction writes below -C and nowhere else, whatever is swapped for a
// link while it runs: with -f, an output file replaced by a link to a file
// outside; without, the folder being filled swapped for a link to outside.
TEST_F(RacingWriter, ExtractionNeverWritesThroughALinkThatAppearsMeanwhile)
{
    const std::string image = ImageWithFolder(dir, 4);
    const fs::path out = dir.path() / "out";
    const fs::path outside = dir.path() / "outside";
    fs::create_directories(out / "DIR");
    fs::create_directory(outside);
    const Bytes victim = {'K', 'E', 'E', 'P'};
    WriteBytes((outside / "victim").string(), victim);
    WriteBytes((out / "DIR" / "F1.bin").string(), {1, 2, 3});
    const BkbinRun forced = RunWithHeldWrite({"disk", "extract", "-q", "-f", "-C", out.string(), image}, out / "DIR", [&] {
        fs::remove(out / "DIR" / "F1.bin");
        fs::create_symlink(outside / "victim", out / "DIR" / "F1.bin");
    });
    EXPECT_EQ(forced.status, 1) << forced.err;
    EXPECT_NE(forced.err.find("F1.bin is a symbolic link; not followed"), std::string::npos) << forced.err;
    EXPECT_EQ(ReadBytes((outside / "victim").string()), victim);
    EXPECT_TRUE(fs::is_symlink(out / "DIR" / "F1.bin"));

    fs::remove_all(out);
    fs::create_directory(out);
    const BkbinRun swapped = RunWithHeldWrite({"disk", "extract", "-q", "-C", out.string(), image}, out / "DIR", [&] {
        fs::rename(out / "DIR", out / "moved");
        fs::create_directory_symlink(outside, out / "DIR");
    });
    EXPECT_EQ(swapped.status, 0) << swapped.err;
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(outside), fs::directory_iterator()),
              std::vector<fs::path>{outside / "victim"});
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(fs::is_regular_file(out / "moved" / ("F" + std::to_string(i) + ".bin"))) << i;
}

ino_t FileInode(const std::string &path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The process strace started, 0 while there is none.
pid_t TracedChild(pid_t strace)
{
    std::ifstream children("/proc/" + std::to_string(strace) + "/task/" + std::to_string(strace) + "/children");
    pid_t child = 0;
    return children >> child ? child : 0;
}

// A writer killed just after its swap put the new image in place, before it
// checked and removed the old one, which it leaves under a temporary name:
// the next writer builds on the new image, and clears the old one.
TEST_F(RacingWriter, WriterKilledAfterTheSwapLosesNothingAndLeavesNoTemporaryFile)
{
    const std::string image = ImageWithFolder(dir, 0);
    WriteBytes(dir.file("A"), PatternBytes(30, 1));
    WriteBytes(dir.file("B"), PatternBytes(40, 2));
    const ino_t before = FileInode(image);
    pid_t strace = 0;
    const BkbinRun killed = RunWithHeldCall(
        "renameat2", 5000000,
        [&](pid_t tracer) {
            strace = tracer;
            return FileInode(image) != before;
        },
        {"disk", "add", "-q", image, dir.file("A")}, [&] { ::kill(TracedChild(strace), SIGKILL); }, "delay_exit");
    EXPECT_NE(killed.status, 0) << "the writer was killed before it finished";
    EXPECT_EQ(dir.entries().size(), 4u) << "the old image under a temporary name beside A, B and the image";
    const std::string others = dir.file("others");
    ASSERT_EQ(std::system((std::string(BKBIN_PATH) + " disk add '" + image + "' '" + dir.file("B") + "' 2>'" + others + "' >/dev/null").c_str()), 0);
    EXPECT_NE(Contents(others).find("an older version left by a run that was stopped"), std::string::npos) << Contents(others);
    const std::string listing = dir.file("listing");
    ASSERT_EQ(std::system((std::string(BKBIN_PATH) + " disk list '" + image + "' >'" + listing + "'").c_str()), 0);
    EXPECT_NE(Contents(listing).find(" A\n"), std::string::npos) << Contents(listing);
    EXPECT_NE(Contents(listing).find(" B\n"), std::string::npos) << Contents(listing);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"A", "B", "disk.img", "listing", "others"}));
}

// Two writers of one image take turns: the second, started while the first
// is writing, waits for it and then builds on its image, so both changes stay.
TEST_F(RacingWriter, WritersOfOneImageTakeTurnsAndBothChangesStay)
{
    const std::string image = ImageWithFolder(dir, 0);
    WriteBytes(dir.file("A"), PatternBytes(30, 1));
    WriteBytes(dir.file("B"), PatternBytes(40, 2));
    int second = -1;
    const BkbinRun first = RunWithHeldWrite({"disk", "add", "-q", image, dir.file("A")}, dir.path(), [&] {
        second = std::system((std::string(BKBIN_PATH) + " disk add -q '" + image + "' '" + dir.file("B") + "'").c_str());
    });
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second, 0);
    const std::string listing = dir.file("listing");
    ASSERT_EQ(std::system((std::string(BKBIN_PATH) + " disk list '" + image + "' >'" + listing + "'").c_str()), 0);
    EXPECT_NE(Contents(listing).find(" A\n"), std::string::npos) << Contents(listing);
    EXPECT_NE(Contents(listing).find(" B\n"), std::string::npos) << Contents(listing);
}

// Extraction of many files in many folders under a small limit on open
// files: the outputs are batched within the limit, and every file is written.
TEST(ExtractionLimits, ManyFilesInManyFoldersFitASmallDescriptorLimit)
{
    TempDir dir;
    const std::string image = dir.file("disk.img");
    const std::string bkbin = std::string(BKBIN_PATH) + " disk ";
    ASSERT_EQ(std::system((bkbin + "create -q '" + image + "'").c_str()), 0);
    std::string folders;
    for (int folder = 0; folder < 30; ++folder)
        folders += " D" + std::to_string(folder);
    ASSERT_EQ(std::system((bkbin + "mkdir -q '" + image + "'" + folders).c_str()), 0);
    std::string files;
    for (int file = 0; file < 4; ++file) {
        WriteBytes(dir.file("F" + std::to_string(file)), PatternBytes(10, static_cast<unsigned>(file)));
        files += " '" + dir.file("F" + std::to_string(file)) + "'";
    }
    for (int folder = 0; folder < 30; ++folder)
        ASSERT_EQ(std::system((bkbin + "add -q --dir D" + std::to_string(folder) + " '" + image + "'" + files).c_str()), 0);
    const fs::path out = dir.path() / "out";
    fs::create_directory(out);
    const int status = std::system(("ulimit -n 40 && exec " + bkbin + "extract -q -C '" + out.string() + "' '" + image +
                                    "' 2>'" + dir.file("err") + "'")
                                       .c_str());
    EXPECT_EQ(status, 0) << Contents(dir.file("err"));
    std::size_t written = 0;
    for (const auto &item : fs::recursive_directory_iterator(out))
        written += item.is_regular_file() ? 1 : 0;
    EXPECT_EQ(written, 120u);
}

} // namespace
