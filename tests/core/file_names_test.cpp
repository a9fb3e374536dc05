#include "file_names.h"

#include <gtest/gtest.h>

TEST(FileNames, RecognisesBkBinNames)
{
    struct Case {
        const char *name;
        bool isBkBin;
    } cases[] = {
        {"prog.bin", true},      {"PROG.BIN", true},  {"demo.old.bin", true}, {"Demo.Old.BIN", true},
        {"a.bin", true},         {".x.bin", true},    {".bin", false},        {"x.bin.bin", false},
        {"prog.bin.txt", false}, {"prog.bi", false},  {"prog", false},        {"", false},
        {"progbin", false},      {"файл.bin", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsBkBinName(c.name), c.isBkBin);
    }
}

TEST(FileNames, DerivesOutputNames)
{
    EXPECT_EQ(PlainNameFor("demo.bin"), "demo");
    EXPECT_EQ(PlainNameFor("Demo.Old.BIN"), "Demo");
    EXPECT_EQ(PlainNameFor(".x.bin"), "");

    EXPECT_EQ(BinNameFor("prog.txt"), "prog.bin");
    EXPECT_EQ(BinNameFor("prog"), "prog.bin");
    EXPECT_EQ(BinNameFor("prog."), "prog.bin");
    EXPECT_EQ(BinNameFor("prog.bin.txt"), "prog.bin.bin");
    EXPECT_EQ(BinNameFor("Prog.TXT"), "Prog.bin");
    EXPECT_EQ(BinNameFor(".bin"), ".bin");
    EXPECT_EQ(BinNameFor("x.bin.bin"), "x.bin.bin");
}

TEST(FileNames, SplitsDirectoryAndName)
{
    struct Case {
        const char *path;
        const char *directory;
        const char *name;
    } cases[] = {
        {"/home/user/demo.bin", "/home/user/", "demo.bin"},
        {"demo.bin", "", "demo.bin"},
        {"/home/user/", "/home/user/", ""},
        {"", "", ""},
        {"/", "/", ""},
        {"dir/a;b.bin", "dir/", "a;b.bin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DirectoryPart(c.path), c.directory);
        EXPECT_EQ(NamePart(c.path), c.name);
    }
}

TEST(FileNames, BaseNameDropsDirectoryAndLastExtension)
{
    struct Case {
        const char *path;
        const char *base;
    } cases[] = {
        {"dir/game.bin", "game"},
        {"game.tar.gz", "game.tar"},
        {"dir/game", "game"},
        {".profile", ".profile"},
        {"dir/", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(BaseName(c.path), c.base);
    }
}

TEST(FileNames, LowerCasesAsciiLettersOnly)
{
    EXPECT_EQ(AsciiLowerCase("PROG.BIN Файл"), "prog.bin Файл");
}

// A program's name from tape as a file name: what no system can hold is
// replaced, and a Windows device name gets a '_' after its stem, whatever
// its extension and letter case, on every system alike.
TEST(FileNames, SafeFileNameKeepsClearOfWhatSystemsForbid)
{
    const struct {
        const char *name;
        const char *safe;
    } rows[] = {
        {"GAME", "GAME"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"tab\there", "tab_here"},
        {".hidden", "_hidden"},
        {"trailing. .", "trailing"},
        {"CON", "CON_"},
        {"nul", "nul_"},
        {"nul.txt", "nul_.txt"},
        {"Com7.tar.gz", "Com7_.tar.gz"},
        {"lpt1.", "lpt1_"},
        {"AUX .x", "AUX _.x"},
        {"COM10.txt", "COM10.txt"},
        {"CONSOLE", "CONSOLE"},
        {"xnul.txt", "xnul.txt"},
        {"", ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(SafeFileName(row.name), row.safe) << row.name;
}
