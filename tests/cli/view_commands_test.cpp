// bkbin view, text and basic, run in process on files the tests write.
#include "bkbin_run.h"
#include "png_image.h"

#include <fstream>
#include <iterator>

namespace {

void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A BK-BIN file of data loaded at address.
std::string BkBin(std::uint16_t address, const std::string &data)
{
    std::string file;
    for (const std::uint16_t word : {address, static_cast<std::uint16_t>(data.size())}) {
        file += static_cast<char>(word & 0xFF);
        file += static_cast<char>(word >> 8);
    }
    return file + data;
}

const std::string kListing = "10 CLS\n20 PRINT \"ЭКРАН ┌─┐\"\n30 GOTO 20\n";

} // namespace

TEST(ViewCommands, BasicListingRoundTripThroughTheStoredForm)
{
    TempDir dir;
    WriteFile(dir.file("prog.txt"), kListing);
    BkbinRun run = RunBkbinInProcess({"basic", "--to-bk", "-o", dir.file("prog.bin"), dir.file("prog.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string stored = ReadFile(dir.file("prog.bin"));
    ASSERT_GE(stored.size(), 4u);
    EXPECT_EQ(stored.substr(0, 2), "\x2A\x06"); // loaded at 3052
    run = RunBkbinInProcess({"basic", dir.file("prog.bin")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kListing);
    run = RunBkbinInProcess({"view", dir.file("prog.bin")});
    EXPECT_EQ(run.out, kListing);
    run = RunBkbinInProcess({"view", "--guess", dir.file("prog.bin")});
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "basic");
}

TEST(ViewCommands, TextBothWaysAndRefusals)
{
    TempDir dir;
    const std::string text = "Привет, ║ мир ║\n▒▒\n";
    WriteFile(dir.file("in.txt"), text);
    BkbinRun run = RunBkbinInProcess({"text", "--to-bk", "-o", dir.file("in.bk"), dir.file("in.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(dir.file("in.bk")).size(), 19u); // one byte a character
    run = RunBkbinInProcess({"text", dir.file("in.bk")});
    EXPECT_EQ(run.out, text);

    WriteFile(dir.file("bad.txt"), "fine\nnot ok: ½\n");
    run = RunBkbinInProcess({"text", "--to-bk", "-o", dir.file("bad.bk"), dir.file("bad.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "bkbin: " + dir.file("bad.txt") + ":2:9: the BK has no code for '½' (U+00BD)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.bk")));

    WriteFile(dir.file("bad.lst"), "10 CLS\n5 END\n");
    run = RunBkbinInProcess({"basic", "--to-bk", "-o", dir.file("bad.bin"), dir.file("bad.lst")});
    EXPECT_EQ(run.err, "bkbin: " + dir.file("bad.lst") + ":2:1: the line number is not above the one before it\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.bin")));
}

TEST(ViewCommands, CodeFromAPlainFileAtItsAddressAndFromADisk)
{
    TempDir dir;
    WriteFile(dir.file("code"), std::string("\xC0\x15\x40\x00\x0E\x88\x87\x00", 8)); // MOV #100,R0; EMT 16; RTS PC
    BkbinRun run = RunBkbinInProcess({"view", "-a", "2000", dir.file("code")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "002000: 012700 000100        MOV     #100,R0");
    EXPECT_NE(run.out.find("EMT     16                  ; print a character"), std::string::npos);

    // The same file on a disk, named IMAGE:PATH; its load address comes from the disk.
    ASSERT_EQ(RunBkbinInProcess({"disk", "create", dir.file("d.img")}).status, 0);
    ASSERT_EQ(RunBkbinInProcess({"disk", "add", "-q", "-a", "3000", "-n", "PROG", dir.file("d.img"), dir.file("code")}).status, 0);
    run = RunBkbinInProcess({"view", dir.file("d.img") + ":PROG"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 6), "003000");
    run = RunBkbinInProcess({"view", dir.file("d.img") + ":NONE"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "bkbin: " + dir.file("d.img") + ":NONE: 'NONE': no such file on the disk\n");
}

TEST(ViewCommands, ProgramFromATapeRecording)
{
    TempDir dir;
    WriteFile(dir.file("hello"), "HELLO\nWORLD\n");
    ASSERT_EQ(RunBkbinInProcess({"wav", "-q", "-a", "1000", dir.file("hello")}).status, 0);
    const BkbinRun run = RunBkbinInProcess({"view", dir.file("hello.wav")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "HELLO\nWORLD\n");
}

TEST(ViewCommands, PictureIsWrittenOnlyWhereNamed)
{
    TempDir dir;
    WriteFile(dir.file("screen.bin"), BkBin(040000, std::string(2048, '\x55')));
    BkbinRun run = RunBkbinInProcess({"view", dir.file("screen.bin")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "bkbin: " + dir.file("screen.bin") + ": a screen picture: name the PNG file to write with -o FILE.png\n");
    run = RunBkbinInProcess({"view", "-o", dir.file("screen.png"), dir.file("screen.bin")});
    if (!view::PngWritingBuiltIn()) {
        EXPECT_EQ(run.status, 1);
        return;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(dir.file("screen.png")).substr(1, 3), "PNG");
    // An existing picture is replaced only with -f.
    run = RunBkbinInProcess({"view", "-o", dir.file("screen.png"), dir.file("screen.bin")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(RunBkbinInProcess({"view", "-f", "-o", dir.file("screen.png"), dir.file("screen.bin")}).status, 0);
}

TEST(ViewCommands, UsageErrors)
{
    struct Case {
        const char *row;
        std::vector<std::string> args;
        std::string firstLine;
    };
    const Case cases[] = {
        {"unknown kind", {"view", "--as", "sound", "x"}, "bkbin: view: --as is text, basic, picture or code, not 'sound'"},
        {"unknown mode", {"view", "--mode", "grey", "x"}, "bkbin: view: --mode is mono or colour, not 'grey'"},
        {"two files", {"text", "a", "b"}, "bkbin: text: one FILE, not 2"},
        {"no file", {"basic"}, "bkbin: missing file operand"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const BkbinRun run = RunBkbinInProcess(c.args);
        EXPECT_EQ(run.status, 2);
        ASSERT_FALSE(run.ErrLines().empty());
        EXPECT_EQ(run.ErrLines()[0], c.firstLine);
    }
}
