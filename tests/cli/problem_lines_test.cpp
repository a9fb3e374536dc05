// Each file that does not succeed gets one line on standard error that names
// it and says why in plain English; warnings likewise.
#include "bkbin_run.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

Bytes PlainBytes(std::size_t n)
{
    return PatternBytes(n, 7);
}

void MakeReadOnly(const std::string &path)
{
    std::filesystem::permissions(path, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
}

TEST(ProblemLinesTest, EachProblemFileGetsOneLineWithItsPathAndReason)
{
    const auto none = [](const TempDir &) {};
    const auto text = [](std::string reason) { return [reason](const TempDir &) { return reason; }; };
    const ProblemCase cases[] = {
        {"convert: missing input", none, {"convert"}, "nosuch.txt", text("No such file or directory")},
        {"convert: a directory", [](const TempDir &d) { std::filesystem::create_directory(d.file("sub")); },
         {"convert"}, "sub", text("is a directory")},
        {"info: a directory", [](const TempDir &d) { std::filesystem::create_directory(d.file("sub.bin")); },
         {"info"}, "sub.bin", text("is a directory")},
        {"info: missing input", none, {"info", "--json"}, "nosuch.bin", text("No such file or directory")},
        {"convert: output exists",
         [](const TempDir &d) {
             WriteBytes(d.file("p.txt"), PlainBytes(3));
             WriteBytes(d.file("p.bin"), PlainBytes(9));
         },
         {"convert"}, "p.txt", [](const TempDir &d) { return "output " + d.file("p.bin") + " exists (use -f to replace it)"; }},
        {"convert: header too long for the file",
         [](const TempDir &d) { WriteBytes(d.file("bad.bin"), {0, 2, 8, 0, 1, 2, 3, 4, 5, 6}); }, {"convert"},
         "bad.bin", text("not a BK-BIN file (header says 12 bytes, file holds 10)")},
        {"set-address: header too short for the file",
         [](const TempDir &d) { WriteBytes(d.file("bad.bin"), {0, 2, 1, 0, 1, 2}); }, {"set-address", "-a", "1"},
         "bad.bin", text("not a BK-BIN file (header says 5 bytes, file holds 6)")},
        {"convert: shorter than a header", [](const TempDir &d) { WriteBytes(d.file("s.bin"), {0, 2}); },
         {"convert"}, "s.bin", text("not a BK-BIN file (2 bytes, too short for the 4-byte header)")},
        {"convert: input of 64 KiB", [](const TempDir &d) { WriteBytes(d.file("big.img"), PlainBytes(65536)); },
         {"convert"}, "big.img", text("too large (65536 bytes; an input must be smaller than 65536)")},
        {"set-address: plain name", [](const TempDir &d) { WriteBytes(d.file("notes.txt"), PlainBytes(4)); },
         {"set-address", "-a", "1"}, "notes.txt",
         text("skipped: not a BK-BIN file name (NAME.bin, with no other .bin in it)")},
        {"set-address: .bin twice",
         [](const TempDir &d) { WriteBytes(d.file("x.bin.bin"), BkBinImage(01000, PlainBytes(2))); },
         {"set-address", "-a", "1"}, "x.bin.bin",
         text("skipped: not a BK-BIN file name (NAME.bin, with no other .bin in it)")},
        {"set-address: write-protected",
         [](const TempDir &d) {
             WriteBytes(d.file("ro.bin"), BkBinImage(01000, PlainBytes(2)));
             MakeReadOnly(d.file("ro.bin"));
         },
         {"set-address", "-a", "1"}, "ro.bin", text("write-protected or not accessible")},
        {"convert -f: write-protected output",
         [](const TempDir &d) {
             WriteBytes(d.file("p.txt"), PlainBytes(3));
             WriteBytes(d.file("p.bin"), PlainBytes(9));
             MakeReadOnly(d.file("p.bin"));
         },
         {"convert", "-f"}, "p.txt",
         [](const TempDir &d) { return "output " + d.file("p.bin") + " is write-protected or not accessible"; }},
        {"convert: a plain name whose output is itself",
         [](const TempDir &d) { WriteBytes(d.file("x.bin.bin"), PlainBytes(5)); }, {"convert"}, "x.bin.bin",
         text("the output is the input itself, left alone (with -f the input itself would be wrapped)")},
        {"info: header too long for the file",
         [](const TempDir &d) { WriteBytes(d.file("bad.bin"), {0, 2, 8, 0, 1, 2, 3, 4, 5, 6}); }, {"info"},
         "bad.bin", text("not a BK-BIN file (header says 12 bytes, file holds 10)")},
        {"info: shorter than a header", [](const TempDir &d) { WriteBytes(d.file("s.bin"), {0, 2, 1}); },
         {"info", "-q"}, "s.bin", text("not a BK-BIN file (3 bytes, too short for the 4-byte header)")},
        {"info: 64 KiB", [](const TempDir &d) { WriteBytes(d.file("big.bin"), PlainBytes(65536)); }, {"info"},
         "big.bin", text("not a BK-BIN file (65536 bytes, more than the 65535 a BK-BIN file may hold)")},
    };
    for (const ProblemCase &c : cases)
        ExpectOneProblemLine(c);
}

TEST(ProblemLinesTest, AnEmptyNameIsReportedAsSuch)
{
    const BkbinRun run = RunBkbinInProcess({"convert", ""});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.ErrLines(), Args{"bkbin: : empty file name"});
}

// Several files: every file is tried, each problem file gets its own line in
// order, and -q leaves standard output empty but standard error as it was.
TEST(ProblemLinesTest, QuietKeepsTheProblemLinesAndDropsTheLog)
{
    TempDir dir;
    WriteBytes(dir.file("a.txt"), PlainBytes(3));
    WriteBytes(dir.file("c.txt"), PlainBytes(4));
    const Args files = {dir.file("a.txt"), dir.file("b.txt"), dir.file("c.txt"), dir.file("d.txt")};
    const Args expectedErr = {"bkbin: " + dir.file("b.txt") + ": No such file or directory",
                              "bkbin: " + dir.file("d.txt") + ": No such file or directory"};

    Args loud = {"convert"};
    loud.insert(loud.end(), files.begin(), files.end());
    const BkbinRun loudRun = RunBkbinInProcess(loud);
    EXPECT_EQ(loudRun.status, 1);
    EXPECT_EQ(loudRun.ErrLines(), expectedErr);
    EXPECT_NE(loudRun.out.find("Операция выполнена успешно."), std::string::npos);

    std::filesystem::remove(dir.file("a.bin"));
    std::filesystem::remove(dir.file("c.bin"));
    Args quiet = {"convert", "-q"};
    quiet.insert(quiet.end(), files.begin(), files.end());
    const BkbinRun quietRun = RunBkbinInProcess(quiet);
    EXPECT_EQ(quietRun.status, 1);
    EXPECT_EQ(quietRun.out, "");
    EXPECT_EQ(quietRun.ErrLines(), expectedErr);
    EXPECT_EQ(ReadBytes(dir.file("c.bin")), BkBinImage(01000, PlainBytes(4)));
}

TEST(ProblemLinesTest, SeveralFilesGetHeadersInTheLogAsHeadGivesThem)
{
    TempDir dir;
    WriteBytes(dir.file("a.bin"), BkBinImage(01000, PlainBytes(1)));
    WriteBytes(dir.file("b.bin"), BkBinImage(01000, PlainBytes(1)));
    const BkbinRun two = RunBkbinInProcess({"set-address", "-a", "2000", dir.file("a.bin"), dir.file("b.bin")});
    EXPECT_EQ(two.status, 0) << two.err;
    const std::string fileLog = "Установка адреса БК-BIN файла.\n"
                                "Имя входного файла: NAME\n"
                                "Текущий адрес файла БК-BIN: 1000\n"
                                "Длина файла БК-BIN: 1\n"
                                "Ввод адреса БК-BIN файла.\n"
                                "Установлен адрес(oct): 2000\n"
                                "Операция выполнена успешно.\n";
    const auto logOf = [&](const std::string &name) {
        return fileLog.substr(0, fileLog.find("NAME")) + name + fileLog.substr(fileLog.find("NAME") + 4);
    };
    EXPECT_EQ(two.out, "==> " + dir.file("a.bin") + " <==\n" + logOf("a.bin") + "\n==> " + dir.file("b.bin") +
                           " <==\n" + logOf("b.bin"));

    const BkbinRun one = RunBkbinInProcess({"set-address", "-a", "3000", dir.file("a.bin")});
    EXPECT_EQ(one.out.find("==>"), std::string::npos);
    const BkbinRun quiet = RunBkbinInProcess({"set-address", "-qa", "3000", dir.file("a.bin"), dir.file("b.bin")});
    EXPECT_EQ(quiet.out, "");
}

struct WarningCase {
    const char *row;
    std::string file;
    Bytes contents;
    Args command;
    std::string output;   // the file convert writes
    Bytes expectedOutput;
    std::string warning;  // what follows "bkbin: PATH: warning: ", with OUT for the output's path; "" for none
};

TEST(ProblemLinesTest, WarningsChangeNothingButAreSaid)
{
    const Bytes data = PlainBytes(5);
    const WarningCase cases[] = {
        {"-a for a BK-BIN file that becomes plain", "game.bin", BkBinImage(02000, data), {"convert", "-a", "3000"},
         "game", data, "-a is ignored: a BK-BIN file becomes a plain file, which has no load address"},
        {"no -a for a BK-BIN file", "game.bin", BkBinImage(02000, data), {"convert"}, "game", data, ""},
        {"a result of 65536 bytes", "big.img", PlainBytes(65532), {"convert"}, "big.bin",
         BkBinImage(01000, PlainBytes(65532)),
         "the result OUT is 65536 bytes; BK-BIN files of 65536 bytes and more cannot be read back"},
        {"a result of 65535 bytes", "big.img", PlainBytes(65531), {"convert"}, "big.bin",
         BkBinImage(01000, PlainBytes(65531)), ""},
        {"-f for a plain file whose output is itself", "x.bin.bin", data, {"convert", "-f"}, "x.bin.bin",
         BkBinImage(01000, data), "the output is the input itself, so the input itself is wrapped in a BK-BIN header"},
        {"-f for the bare name .bin", ".bin", data, {"convert", "-fq"}, ".bin", BkBinImage(01000, data),
         "the output is the input itself, so the input itself is wrapped in a BK-BIN header"},
    };
    for (const WarningCase &c : cases) {
        SCOPED_TRACE(c.row);
        TempDir dir;
        WriteBytes(dir.file(c.file), c.contents);
        Args args = c.command;
        args.push_back(dir.file(c.file));
        const BkbinRun run = RunBkbinInProcess(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(ReadBytes(dir.file(c.output)), c.expectedOutput);
        if (c.warning.empty()) {
            EXPECT_EQ(run.err, "");
            continue;
        }
        std::string warning = c.warning;
        if (const auto out = warning.find("OUT"); out != std::string::npos)
            warning.replace(out, 3, dir.file(c.output));
        EXPECT_EQ(run.ErrLines(), Args{"bkbin: " + dir.file(c.file) + ": warning: " + warning});
    }
}

TEST(ProblemLinesTest, StandardInputIsRefusedByConvertBeforeAnyFileIsTouched)
{
    TempDir dir;
    WriteBytes(dir.file("a.txt"), PlainBytes(3));
    for (const Args &args : {Args{"convert", dir.file("a.txt"), "-"}, Args{"set-address", "-a", "1", "-"}}) {
        SCOPED_TRACE(args[0]);
        const BkbinRun run = RunBkbinInProcess(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("cannot take standard input ('-')"), std::string::npos) << run.err;
        EXPECT_EQ(dir.entries(), Args{"a.txt"});
    }
}

TEST(ProblemLinesTest, CommandsAreFoundInTheTable)
{
    const struct {
        const char *row;
        Args args;
        int status;
        const char *outPart;
        const char *errPart;
    } cases[] = {
        {"nothing", {}, 2, "", "bkbin: missing command\nTry 'bkbin --help' for more information.\n"},
        {"unknown command", {"turn", "a"}, 2, "", "bkbin: unknown command 'turn'\n"},
        {"help before a command", {"--help", "turn"}, 0, "Usage: bkbin convert", ""},
        {"abbreviated version", {"--vers"}, 0, "bkbin (Tresmolvadin) ", ""},
        {"help after a command", {"info", "-h"}, 0, "  or:  bkbin info", ""},
        {"bad option before a command", {"-x", "info"}, 2, "", "Try 'bkbin --help'"},
        {"-- before the command", {"--", "info", "--version"}, 0, "Copyright", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const BkbinRun run = RunBkbinInProcess(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.out.find(c.outPart), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        if (c.status == 2) {
            EXPECT_EQ(run.out, "");
        }
    }
}

} // namespace
