// What -f may replace in one bkbin run: files that were there before the
// run, never an output the run wrote itself nor a file the command is
// reading; links at an output's name shown with the file they lead to; a
// replacement that breaks hard links warned of.
#include "bkbin.h"
#include "log_texts.h"
#include "tape_recording.h"
#include "tape_signal.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace tape_test;
namespace fs = std::filesystem;

namespace {

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

CommandRun Bkbin(const std::vector<std::string> &args)
{
    std::ostringstream out, err;
    const int status = RunBkbin(args, out, err);
    return {status, out.str(), err.str()};
}

// A recording of one program.
Bytes Recording(const std::string &name, const Bytes &data)
{
    return WavBytes(Render(Program(name, data), 44100), 1, 44100, 16);
}

// Two inputs whose outputs share one name: the first replaces the file from
// before the run, the second is refused with the input that wrote it, and
// the run goes on to the third.
TEST(OutputsOfARun, ForceNeverReplacesAnOutputOfTheSameRun)
{
    const struct {
        const char *command;
        const char *output;
    } rows[] = {{"convert", "a.bin"}, {"wav", "a.wav"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.command);
        TempDir dir;
        WriteBytes(dir.file("a.img"), {1, 2, 3});
        WriteBytes(dir.file("a.txt"), {4, 5, 6});
        WriteBytes(dir.file("c.img"), {7});
        WriteBytes(dir.file(row.output), {'o', 'l', 'd'});
        const CommandRun run = Bkbin({row.command, "-f", "-q", "-a", "1000", dir.file("a.img"), dir.file("a.txt"),
                               dir.file("c.img")});
        EXPECT_EQ(run.status, kExitFileProblem);
        EXPECT_EQ(run.err, "bkbin: " + dir.file("a.txt") + ": output " + dir.file(row.output) + " was written from " +
                               dir.file("a.img") + " in this run; -f replaces only files from before the run\n");
        if (std::string(row.command) == "convert") {
            EXPECT_EQ(ReadBytes(dir.file(row.output)), BkBinImage(01000, {1, 2, 3}));
        } else {
            const tape::TapeRecording recording = tape::ReadTapeWav(dir.file(row.output), tape::ChannelChoice::Mix);
            ASSERT_EQ(recording.result.programs.size(), 1u);
            EXPECT_EQ(recording.result.programs[0].program.data, (std::vector<std::uint8_t>{1, 2, 3}));
        }
        EXPECT_TRUE(fs::exists(dir.file(std::string("c.") + (row.output + 2))));
    }
}

// unwav numbers a name that an earlier recording of the run took, as it does
// without -f, and still replaces the file from before the run.
TEST(OutputsOfARun, UnwavNumbersANameTakenEarlierInTheRun)
{
    TempDir dir;
    WriteBytes(dir.file("a.wav"), Recording("GAME", {1}));
    WriteBytes(dir.file("b.wav"), Recording("GAME", {2}));
    WriteBytes(dir.file("GAME.bin"), {'o', 'l', 'd'});
    const CommandRun run = Bkbin({"unwav", "-f", dir.file("a.wav"), dir.file("b.wav")});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(ReadBytes(dir.file("GAME.bin")), BkBinImage(01000, {1}));
    EXPECT_EQ(ReadBytes(dir.file("GAME-2.bin")), BkBinImage(01000, {2}));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"GAME-2.bin", "GAME.bin", "a.wav", "b.wav"}));
}

// A recording named after the program it holds: its program goes beside it
// under a number, -f or not; the recording stays whole.
TEST(OutputsOfARun, UnwavNeverWritesOverItsRecording)
{
    TempDir dir;
    const Bytes recording = Recording("GAME", {1, 2, 3, 4, 5});
    WriteBytes(dir.file("GAME.bin"), recording);
    const CommandRun run = Bkbin({"unwav", "-f", dir.file("GAME.bin")});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(ReadBytes(dir.file("GAME.bin")), recording);
    EXPECT_EQ(ReadBytes(dir.file("GAME-2.bin")), BkBinImage(01000, {1, 2, 3, 4, 5}));
}

// wav's output name a link to its own input: refused by identity, -f or not.
TEST(OutputsOfARun, WavNeverWritesOverItsInputThroughALink)
{
    TempDir dir;
    const Bytes input = BkBinImage(01000, {1, 2});
    WriteBytes(dir.file("prog.bin"), input);
    fs::create_symlink("prog.bin", dir.path() / "prog.wav");
    const CommandRun run = Bkbin({"wav", "-f", dir.file("prog.bin")});
    EXPECT_EQ(run.status, kExitFileProblem);
    EXPECT_EQ(run.err, "bkbin: " + dir.file("prog.bin") + ": output " + dir.file("prog.wav") +
                           " is the input itself, which is never written over\n");
    EXPECT_EQ(ReadBytes(dir.file("prog.bin")), input);
}

// An output name that is a link: the file it leads to is written, and the
// log names that file, in each command's own log lines.
TEST(OutputsOfARun, TheLogNamesTheFileALinkLeadsTo)
{
    TempDir dir;
    fs::create_directory(dir.path() / "real");
    const std::string real = fs::canonical(dir.path()).string() + "/real/";
    WriteBytes(dir.file("p.img"), {1, 2});
    WriteBytes(dir.file("t.wav"), Recording("GAME", {3}));
    for (const char *name : {"p.bin", "GAME.bin", "p.wav"}) {
        WriteBytes(real + name, {'o', 'l', 'd'});
        fs::create_symlink(real + name, dir.path() / name);
    }
    const CommandRun convert = Bkbin({"convert", "-f", "-a", "1000", dir.file("p.img")});
    EXPECT_NE(convert.out.find(LogText::LinkTarget + real + "p.bin\n"), std::string::npos) << convert.out;
    const CommandRun unwav = Bkbin({"unwav", "-f", dir.file("t.wav")});
    EXPECT_NE(unwav.out.find(" -> " + dir.file("GAME.bin") + " (a link to " + real + "GAME.bin)\n"), std::string::npos)
        << unwav.out;
    const CommandRun wav = Bkbin({"wav", "-f", "-a", "1000", dir.file("p.img")});
    EXPECT_EQ(wav.out.rfind(dir.file("p.img") + " -> " + dir.file("p.wav") + " (a link to " + real + "p.wav): ", 0), 0u)
        << wav.out;
    EXPECT_EQ(convert.status + unwav.status + wav.status, 0) << convert.err << unwav.err << wav.err;
    EXPECT_EQ(ReadBytes(real + "p.bin"), BkBinImage(01000, {1, 2}));
    EXPECT_EQ(ReadBytes(real + "GAME.bin"), BkBinImage(01000, {3}));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "p.wav"));
}

// A replacement of a file with other names: done, and warned of, naming the file.
TEST(OutputsOfARun, BreakingHardLinksIsWarnedOf)
{
    const struct {
        std::vector<std::string> command;
        const char *input;
        const char *output;
    } rows[] = {{{"convert", "-f", "-a", "1000"}, "p.img", "p.bin"},
                {{"wav", "-f", "-a", "1000"}, "p.img", "p.wav"},
                {{"unwav", "-f"}, "t.wav", "GAME.bin"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.output);
        TempDir dir;
        WriteBytes(dir.file("p.img"), {1, 2});
        WriteBytes(dir.file("t.wav"), Recording("GAME", {3}));
        WriteBytes(dir.file(row.output), {'o', 'l', 'd'});
        fs::create_hard_link(dir.file(row.output), dir.file("other-name"));
        std::vector<std::string> args = row.command;
        args.push_back(dir.file(row.input));
        const CommandRun run = Bkbin(args);
        EXPECT_EQ(run.status, kExitSuccess) << run.err;
        EXPECT_EQ(run.err, "bkbin: " + dir.file(row.output) +
                               ": warning: replaced by a new file; its other names (hard links) keep the old contents\n");
        EXPECT_EQ(ReadBytes(dir.file("other-name")), (Bytes{'o', 'l', 'd'}));
    }
}

} // namespace
