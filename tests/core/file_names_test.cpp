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
