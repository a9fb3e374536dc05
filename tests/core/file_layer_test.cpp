#include "file_attributes.h"
#include "file_layer.h"
#include "in_out_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#ifndef _WIN32
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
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

namespace {

// Writes bytes to the output path as the procedure does: look, write, put in place.
Placement WriteOutput(const std::string &path, const std::string &bytes)
{
    const OutputLook look = LookAtOutput(path);
    OutputFile output(look);
    output.Write(bytes.data(), bytes.size());
    return output.PutInPlace(look);
}

} // namespace

#ifndef _WIN32 // permission bits and symbolic links
TEST(FileLayer, ReplacesAtomicallyKeepingPermissionsAndLinks)
{
    TempDir dir;
    WriteBytes(dir.file("target"), {1, 1, 1});
    fs::permissions(dir.file("target"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_symlink("target", dir.file("link"));
    {
        const OutputLook look = LookAtOutput(dir.file("link"));
        OutputFile output(look);
        output.Write("\x07", 1, "\x08", 1);
        EXPECT_EQ(ReadBytes(dir.file("target")), (Bytes{1, 1, 1})) << "untouched until put in place";
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"link", "target"})) << "no name while being written";
        EXPECT_EQ(output.PutInPlace(look), Placement::Placed);
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("link")));
    EXPECT_EQ(ReadBytes(dir.file("target")), (Bytes{7, 8}));
    EXPECT_EQ(fs::status(dir.file("target")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"link", "target"}));
}

// The modes of the files this process holds open for writing in dir without
// a name there (the unnamed files of outputs being written).
std::vector<unsigned> ModesOfUnnamedFilesIn(const TempDir &dir)
{
    std::vector<unsigned> modes;
    for (const auto &entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string linked = fs::read_symlink(entry.path(), error).string();
        if (error || !linked.starts_with(dir.path().string() + "/") || !linked.ends_with(" (deleted)"))
            continue;
        struct stat status {};
        if (::stat(entry.path().c_str(), &status) == 0)
            modes.push_back(status.st_mode & 07777);
    }
    return modes;
}

// While it is written, the new version of a private file is as private as the
// old one: it has no name, and its mode is the target's before the first byte.
TEST(FileLayer, NewContentsAreNeverMoreVisibleThanTheTarget)
{
    TempDir dir;
    ::umask(022);
    for (const unsigned mode : {0600u, 0640u, 0400u}) {
        SCOPED_TRACE(mode);
        const std::string target = dir.file("secret");
        WriteBytes(target, {1});
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        const OutputLook look = LookAtOutput(target);
        OutputFile output(look);
        EXPECT_EQ(ModesOfUnnamedFilesIn(dir), std::vector<unsigned>{mode}) << "before any data";
        output.Write("new", 3);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"secret"});
        EXPECT_EQ(output.PutInPlace(look), Placement::Placed);
        EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(mode));
        ::chmod(target.c_str(), 0600);
        fs::remove(target);
    }
    // A new output gets the usual mode of a created file.
    EXPECT_EQ(WriteOutput(dir.file("fresh"), "x"), Placement::Placed);
    EXPECT_EQ(fs::status(dir.file("fresh")).permissions(), static_cast<fs::perms>(0644));
}

// A dangling link as the output name: the file it names is created and the
// link stays a link; without the directory it names, the create fails.
TEST(FileLayer, DanglingLinkGetsTheFileItNames)
{
    TempDir dir;
    fs::create_directory(dir.file("sub"));
    fs::create_symlink("sub/made", dir.file("link"));
    fs::create_symlink("link", dir.file("chain"));
    fs::create_symlink(dir.file("nowhere/made"), dir.file("lost"));

    const OutputLook look = LookAtOutput(dir.file("chain"));
    EXPECT_FALSE(look.exists);
    EXPECT_EQ(WriteOutput(dir.file("chain"), "ab"), Placement::Placed);
    EXPECT_TRUE(fs::is_symlink(dir.file("chain")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link")));
    EXPECT_EQ(ReadBytes(dir.file("sub/made")), (Bytes{'a', 'b'}));

    try {
        WriteOutput(dir.file("lost"), "cd");
        ADD_FAILURE() << "created a file in a missing directory";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.ErrorCode(), 2);
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("lost")));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"chain", "link", "lost", "sub"}));
}

namespace {

constexpr uid_t kNobody = 65534;

std::string RealPath(const std::string &path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

} // namespace

// A link at the output's name says where the file goes. A dangling one is
// told apart by where its file would appear: in the output's own directory,
// or elsewhere (for the caller to allow). The target is always the real path.
TEST(FileLayer, LinksSayWhereTheOutputGoes)
{
    TempDir dir;
    fs::create_directory(dir.file("sub"));
    fs::create_directory(dir.file("outside"));
    WriteBytes(dir.file("sub/present"), {1});
    const std::string real = RealPath(dir.path().string());
    struct Row {
        const char *label;
        const char *name;
        std::string linked; // empty: no link at the name
        OutputLink link;
        std::string target;
        bool exists;
    };
    const Row rows[] = {
        {"plain name", "plain", "", OutputLink::None, dir.file("plain"), false},
        {"dangling, same directory", "same", "made", OutputLink::Followed, real + "/made", false},
        {"dangling, same directory by full path", "full", dir.file("made"), OutputLink::Followed, real + "/made", false},
        {"dangling, subdirectory", "down", "sub/made", OutputLink::DanglingElsewhere, real + "/sub/made", false},
        {"dangling, beside the directory", "up", "outside/../../" + dir.path().filename().string() + "/outside/made",
         OutputLink::DanglingElsewhere, real + "/outside/made", false},
        {"chain ending elsewhere", "chain", "down", OutputLink::DanglingElsewhere, real + "/sub/made", false},
        {"existing file elsewhere", "there", "sub/present", OutputLink::Followed, real + "/sub/present", true},
    };
    for (const Row &row : rows)
        if (!row.linked.empty())
            fs::create_symlink(row.linked, dir.file(row.name));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        const OutputLook look = LookAtOutput(dir.file(row.name));
        EXPECT_EQ(look.link, row.link);
        EXPECT_EQ(look.target, row.target);
        EXPECT_EQ(look.exists, row.exists);
    }
}

// The kernel's rule for links in sticky directories that everyone may write
// into (fs.protected_symlinks), applied to output names whether or not the
// kernel enforces it: such a link is followed only when it belongs to the
// user or to the directory's owner. An untrusted link is refused as a
// protected output, and nothing is made where it points.
TEST(FileLayer, LinksInSharedDirectoriesAreFollowedOnlyUnderTheKernelsRule)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving links and directories to another user needs root";
    struct Row {
        const char *label;
        mode_t directoryMode;
        uid_t directoryOwner;
        uid_t linkOwner;
        bool followed;
    };
    const Row rows[] = {
        {"sticky, world-writable, another user's link", 01777, 0, kNobody, false},
        {"sticky, world-writable, own link", 01777, 0, 0, true},
        {"sticky, world-writable, the directory owner's link", 01777, kNobody, kNobody, true},
        {"world-writable, not sticky", 0777, 0, kNobody, true},
        {"sticky, writable by its owner only", 01755, 0, kNobody, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        TempDir outer;
        const std::string shared = outer.file("shared");
        fs::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), row.directoryOwner, row.directoryOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), row.directoryMode), 0);
        const std::string link = shared + "/out.bin";
        fs::create_symlink("made.bin", link);
        ASSERT_EQ(::lchown(link.c_str(), row.linkOwner, row.linkOwner), 0);

        const OutputLook look = LookAtOutput(link);
        EXPECT_EQ(look.link, row.followed ? OutputLink::Followed : OutputLink::Untrusted);
        OutputFile output(look);
        EXPECT_EQ(output.DirectoryRefusesWrites(), !row.followed);
        if (row.followed) {
            output.Write("ab", 2);
            EXPECT_EQ(output.PutInPlace(look), Placement::Placed);
            EXPECT_EQ(ReadBytes(shared + "/made.bin"), (Bytes{'a', 'b'}));
        } else {
            EXPECT_THROW(output.Write("ab", 2), EInOutError);
            EXPECT_THROW(output.PutInPlace(look), EInOutError);
            EXPECT_FALSE(fs::exists(shared + "/made.bin"));
        }
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

// A replacement is a new file: other names of the old one keep the old
// contents, and only a user who may give files away keeps the old owner.
// The placement reports both.
TEST(FileLayer, ReplacementReportsBrokenHardLinksAndALostOwner)
{
    TempDir dir;
    WriteBytes(dir.file("single"), {1});
    WriteBytes(dir.file("linked"), {1});
    fs::create_hard_link(dir.file("linked"), dir.file("other name"));
    for (const char *name : {"single", "linked"}) {
        SCOPED_TRACE(name);
        const OutputLook look = LookAtOutput(dir.file(name));
        OutputFile output(look);
        output.Write("new", 3);
        ASSERT_EQ(output.PutInPlace(look), Placement::Placed);
        EXPECT_EQ(output.Report().brokeHardLinks, std::string(name) == "linked");
        EXPECT_FALSE(output.Report().ownerNotKept);
        EXPECT_EQ(OutputsPlacedSoFar().back().target, dir.file(name));
        EXPECT_EQ(OutputsPlacedSoFar().back().report.brokeHardLinks, output.Report().brokeHardLinks);
    }
    EXPECT_EQ(ReadBytes(dir.file("other name")), Bytes{1});

    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another owner needs root";
    // An ordinary user replaces a file of root's that everyone may write.
    fs::permissions(dir.path(), fs::perms::all);
    WriteBytes(dir.file("roots"), {1});
    ASSERT_EQ(::chmod(dir.file("roots").c_str(), 0666), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(100);
        const OutputLook look = LookAtOutput(dir.file("roots"));
        OutputFile output(look);
        output.Write("new", 3);
        const bool placed = output.PutInPlace(look) == Placement::Placed;
        ::_exit((placed ? 1 : 0) | (output.Report().ownerNotKept ? 2 : 0));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "placed, and the owner reported lost";
    struct stat after {};
    ASSERT_EQ(::stat(dir.file("roots").c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(ReadBytes(dir.file("roots")), (Bytes{'n', 'e', 'w'}));
}
#endif

// The record of outputs put in place tells a file this process wrote from
// one that was there before, or that another program put there since.
TEST(FileLayer, WrittenThisRunKnowsOnlyOwnOutputs)
{
    TempDir dir;
    EXPECT_EQ(WriteOutput(dir.file("ours"), "x"), Placement::Placed);
    WriteBytes(dir.file("theirs"), {1});
    EXPECT_TRUE(WrittenThisRun(LookAtOutput(dir.file("ours"))));
    EXPECT_FALSE(WrittenThisRun(LookAtOutput(dir.file("theirs"))));
    EXPECT_FALSE(WrittenThisRun(LookAtOutput(dir.file("missing"))));
    fs::remove(dir.file("ours"));
    fs::rename(dir.file("theirs"), dir.file("ours"));
    EXPECT_FALSE(WrittenThisRun(LookAtOutput(dir.file("ours")))) << "replaced by another program";
}

// Putting in place refuses, and changes nothing, when the name no longer
// holds what was looked at: a file appeared where none was, or the file was
// replaced, rewritten or removed. The output can then be put in place anew.
TEST(FileLayer, PutInPlaceRefusesWhenTheTargetChanged)
{
    struct Row {
        const char *label;
        bool existsAtLook;
        std::function<void(const std::string &)> change;
        bool keptAfterRefusal; // the other program's file is still there
    };
    const Row rows[] = {
        {"appeared after the look", false, [](const std::string &p) { WriteBytes(p, {9}); }, true},
        {"replaced by another file", true,
         [](const std::string &p) {
             WriteBytes(p + ".new", {9});
             fs::rename(p + ".new", p);
         },
         true},
        {"rewritten with another size", true, [](const std::string &p) { WriteBytes(p, {9, 9}); }, true},
        {"rewritten, same size, later time", true,
         [](const std::string &p) {
             WriteBytes(p, {9});
             fs::last_write_time(p, fs::last_write_time(p) + std::chrono::nanoseconds(1000));
         },
         true},
        {"removed", true, [](const std::string &p) { fs::remove(p); }, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        const std::string target = dir.file("out");
        if (row.existsAtLook)
            WriteBytes(target, {1});
        const OutputLook look = LookAtOutput(target);
        OutputFile output(look);
        output.Write("new", 3);
        row.change(target);
        EXPECT_EQ(output.PutInPlace(look), Placement::TargetChanged);
        EXPECT_EQ(fs::exists(target), row.keptAfterRefusal);
        if (row.keptAfterRefusal) {
            EXPECT_EQ(ReadBytes(target).front(), 9);
        }
#ifndef _WIN32 // on Windows the temporary file is seen, marked for deletion, until it is put in place
        EXPECT_EQ(dir.entries().size(), row.keptAfterRefusal ? 1u : 0u) << "nothing of ours has a name";
#endif

        // Asked again and confirmed: put in place over what is there now.
        const OutputLook again = LookAtOutput(target);
        EXPECT_EQ(output.PutInPlace(again), Placement::Placed);
        EXPECT_EQ(ReadBytes(target), (Bytes{'n', 'e', 'w'}));
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"});
    }
}

TEST(FileLayer, UnplacedOrFailedOutputLeavesNoTrace)
{
    TempDir dir;
    WriteBytes(dir.file("kept"), {4, 2});
    {
        OutputFile abandoned(LookAtOutput(dir.file("kept")));
        abandoned.Write("xyz", 3);
        OutputFile fresh(LookAtOutput(dir.file("new")));
        fresh.Write("xyz", 3);
    } // destroyed without being put in place, as when an exception unwinds
    EXPECT_EQ(ReadBytes(dir.file("kept")), (Bytes{4, 2}));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"kept"}));

    // A directory that takes the target's place meanwhile: the name exists.
    {
        const OutputLook look = LookAtOutput(dir.file("raced"));
        OutputFile output(look);
        output.Write("abc", 3);
        fs::create_directory(dir.file("raced"));
        WriteBytes(dir.file("raced/inside"), {1});
        EXPECT_EQ(output.PutInPlace(look), Placement::TargetChanged);
        EXPECT_THROW(output.PutInPlace(LookAtOutput(dir.file("raced"))), EInOutError);
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"kept", "raced"}));
    EXPECT_TRUE(fs::is_directory(dir.file("raced")));
}

TEST(FileLayer, OutputOntoADirectoryOrEmptyPathIsRefused)
{
    TempDir dir;
    fs::create_directory(dir.file("folder"));
    for (const std::string &path : {dir.file("folder"), dir.path().string() + "/", std::string()}) {
        SCOPED_TRACE(path);
        OutputFile output(LookAtOutput(path));
        EXPECT_THROW(output.Write("x", 1), EInOutError);
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"folder"}));
}

#ifndef _WIN32 // directory permissions
TEST(FileLayer, UnwritableDirectoryIsSeenBeforeAnyDataAndRefusesTheCreate)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any directory (tests/faults runs bkbin as an ordinary user)";
    TempDir dir;
    WriteBytes(dir.file("writable"), {1});
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const OutputLook existing = LookAtOutput(dir.file("writable"));
    EXPECT_TRUE(existing.exists);
    EXPECT_EQ(existing.attributes, 0);
    EXPECT_TRUE(OutputFile(existing).DirectoryRefusesWrites());
    OutputFile output(LookAtOutput(dir.file("out")));
    EXPECT_TRUE(output.DirectoryRefusesWrites());
    try {
        output.Write("x", 1);
        ADD_FAILURE() << "created a file in a read-only directory";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.ErrorCode(), 5);
    }
}
#endif
