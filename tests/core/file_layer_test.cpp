#include "file_layer.h"
#include "in_out_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

TEST(InOutError, MessagesFollowTheCode)
{
    struct Case {
        int code;
        const char *message;
    } cases[] = {
        {2, "File not found"},      {3, "Invalid filename"},        {4, "Too many open files"},
        {5, "File access denied"},  {100, "Read beyond end of file"}, {101, "Disk full"},
        {106, "Invalid numeric input"}, {32, "I/O error 32"},        {27, "I/O error 27"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const EInOutError error(c.code);
        EXPECT_EQ(error.ErrorCode(), c.code);
        EXPECT_STREQ(error.what(), c.message);
    }
}

#ifndef _WIN32 // errno values; Windows error numbers are tested in tests/windows
TEST(InOutError, SystemErrorsMapToRuntimeCodes)
{
    struct Case {
        int systemError;
        int code;
    } cases[] = {
        {ENOENT, 2}, {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {EMFILE, 4}, {ENFILE, 4}, {EACCES, 5},
        {EPERM, 5},  {EROFS, 5},    {ENOSPC, 101},     {EDQUOT, 101}, {EIO, EIO}, {EFBIG, EFBIG},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.systemError);
        EXPECT_EQ(InOutCodeFromSystemError(c.systemError), c.code);
    }
}
#endif

#ifndef _WIN32 // FIFOs and permission bits
TEST(FileLayer, ExistenceAndAttributes)
{
    TempDir dir;
    WriteBytes(dir.file("plain"), {1});
    WriteBytes(dir.file("readonly"), {1});
    fs::permissions(dir.file("readonly"), fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(dir.file("folder"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0666), 0);

    EXPECT_TRUE(FileExists(dir.file("plain")));
    EXPECT_TRUE(FileExists(dir.file("fifo")));
    EXPECT_FALSE(FileExists(dir.file("folder")));
    EXPECT_FALSE(FileExists(dir.file("missing")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(IsRegularFile(dir.file("plain")));
    EXPECT_FALSE(IsRegularFile(dir.file("fifo")));

    EXPECT_EQ(FileGetAttr(dir.file("plain")), 0);
    EXPECT_EQ(FileGetAttr(dir.file("readonly")), FileAttr::ReadOnly) << "binds root too";
    EXPECT_EQ(FileGetAttr(dir.file("folder")), FileAttr::Directory);
    EXPECT_NE(FileGetAttr(dir.file("fifo")) & FileAttr::System, 0);
    EXPECT_EQ(FileGetAttr(dir.file("missing")), -1);
}
#endif

TEST(FileLayer, ReadsExactlyOrRaises)
{
    TempDir dir;
    WriteBytes(dir.file("five"), {1, 2, 3, 4, 5});
    InputFile input(dir.file("five"));
    EXPECT_EQ(input.Size(), 5u);
    unsigned char buffer[8] = {};
    input.Read(buffer, 3);
    EXPECT_EQ(buffer[2], 3);
    try {
        input.Read(buffer, 3);
        ADD_FAILURE() << "short read accepted";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.ErrorCode(), 100);
    }
    input.Close();

    try {
        InputFile missing(dir.file("missing"));
        ADD_FAILURE() << "opened a missing file";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.ErrorCode(), 2);
    }
}

#ifndef _WIN32 // permission bits and symbolic links
TEST(FileLayer, ReplacesAtomicallyKeepingPermissionsAndLinks)
{
    TempDir dir;
    WriteBytes(dir.file("target"), {1, 1, 1});
    fs::permissions(dir.file("target"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_symlink("target", dir.file("link"));
    {
        OutputFile output(dir.file("link"));
        output.Write("\x07\x08", 2);
        EXPECT_EQ(ReadBytes(dir.file("target")), (Bytes{1, 1, 1})) << "untouched until closed";
        output.Close();
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("link")));
    EXPECT_EQ(ReadBytes(dir.file("target")), (Bytes{7, 8}));
    EXPECT_EQ(fs::status(dir.file("target")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"link", "target"}));
}
#endif

TEST(FileLayer, UnclosedOrFailedOutputLeavesNoTrace)
{
    TempDir dir;
    WriteBytes(dir.file("kept"), {4, 2});
    {
        OutputFile abandoned(dir.file("kept"));
        abandoned.Write("xyz", 3);
        OutputFile fresh(dir.file("new"));
        fresh.Write("xyz", 3);
    } // destroyed without Close(), as when an exception unwinds
    EXPECT_EQ(ReadBytes(dir.file("kept")), (Bytes{4, 2}));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"kept"}));

    // The rename fails when a directory has taken the target's place meanwhile.
    OutputFile output(dir.file("raced"));
    output.Write("abc", 3);
    fs::create_directory(dir.file("raced"));
    WriteBytes(dir.file("raced/inside"), {1});
    EXPECT_THROW(output.Close(), EInOutError);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"kept", "raced"}));
    EXPECT_TRUE(fs::is_directory(dir.file("raced")));
}

TEST(FileLayer, OutputOntoADirectoryOrEmptyPathIsRefused)
{
    TempDir dir;
    fs::create_directory(dir.file("folder"));
    for (const std::string &path : {dir.file("folder"), dir.path().string() + "/", std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(OutputFile{path}, EInOutError);
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"folder"}));
}

#ifndef _WIN32 // directory permissions
TEST(FileLayer, UnwritableDirectoryIsAccessDenied)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any directory";
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    try {
        OutputFile output(dir.file("out"));
        ADD_FAILURE() << "created a file in a read-only directory";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.ErrorCode(), 5);
    }
}
#endif
