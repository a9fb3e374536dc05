// The file layer over the Windows file calls.
#include "file_layer.h"
#include "in_out_error.h"
#include "temp_dir.h"
#include "windows_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The code of the I/O error the action raises, 0 when it raises none.
int RaisedCode(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EInOutError &error) {
        return error.ErrorCode();
    }
    return 0;
}

void WriteUtf8Named(const std::string &utf8Path, const Bytes &bytes)
{
    std::ofstream out(Utf8Path(utf8Path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << utf8Path;
}

Bytes ReadUtf8Named(const std::string &utf8Path)
{
    std::ifstream in(Utf8Path(utf8Path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ReplaceWith(const std::string &path, const std::string &text)
{
    OutputFile output(path);
    output.Write(text.data(), text.size());
    output.Close();
}

// A started copy of print_arguments.exe: left suspended, it runs until the
// object goes; otherwise it has finished by the time the constructor returns.
class ChildProcess {
public:
    explicit ChildProcess(bool keepRunning)
    {
        std::wstring program = ProgramDirectory() + L"print_arguments.exe";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!::CreateProcessW(program.c_str(), program.data(), nullptr, nullptr, FALSE,
                              keepRunning ? CREATE_SUSPENDED : 0, nullptr, nullptr, &startup, &process_))
            throw std::runtime_error("print_arguments.exe did not start");
        if (!keepRunning)
            ::WaitForSingleObject(process_.hProcess, INFINITE);
    }
    ~ChildProcess()
    {
        ::TerminateProcess(process_.hProcess, 0);
        ::CloseHandle(process_.hThread);
        ::CloseHandle(process_.hProcess);
    }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    std::string Id() const { return std::to_string(process_.dwProcessId); }

private:
    PROCESS_INFORMATION process_{};
};

TEST(WindowsInOutError, SystemErrorNumbersAreTheRuntimeCodes)
{
    struct Case {
        DWORD systemError;
        int code;
        const char *message;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, 2, "File not found"},
        {ERROR_PATH_NOT_FOUND, 3, "Invalid filename"},
        {ERROR_TOO_MANY_OPEN_FILES, 4, "Too many open files"},
        {ERROR_ACCESS_DENIED, 5, "File access denied"},
        {ERROR_SHARING_VIOLATION, 32, "I/O error 32"},
        {ERROR_LOCK_VIOLATION, 33, "I/O error 33"},
        {ERROR_HANDLE_DISK_FULL, 101, "Disk full"},
        {ERROR_DISK_FULL, 101, "Disk full"},
        {ERROR_INVALID_NAME, 123, "I/O error 123"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.systemError);
        const int code = InOutCodeFromSystemError(static_cast<int>(c.systemError));
        EXPECT_EQ(code, c.code);
        EXPECT_STREQ(EInOutError(code).what(), c.message);
    }
}

TEST(WindowsFileLayer, ExistenceAndAttributeWord)
{
    TempDir dir;
    WriteBytes(dir.file("plain"), {1});
    WriteBytes(dir.file("readonly"), {1});
    AddAttribute(dir.file("readonly"), FILE_ATTRIBUTE_READONLY);
    WriteBytes(dir.file("hidden"), {1});
    AddAttribute(dir.file("hidden"), FILE_ATTRIBUTE_HIDDEN);
    WriteBytes(dir.file("both"), {1});
    AddAttribute(dir.file("both"), FILE_ATTRIBUTE_HIDDEN);
    AddAttribute(dir.file("both"), FILE_ATTRIBUTE_READONLY);
    fs::create_directory(dir.file("folder"));

    struct Case {
        const char *name;
        bool exists;
        bool regular;
        int protection; // the attribute word masked with $1F
    } cases[] = {
        {"plain", true, true, 0},
        {"readonly", true, true, FileAttr::ReadOnly},
        {"hidden", true, true, FileAttr::Hidden},
        {"both", true, true, FileAttr::ReadOnly | FileAttr::Hidden},
        {"folder", false, false, FileAttr::Directory},
        {"missing", false, false, -1 & 0x1F},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileExists(dir.file(c.name)), c.exists);
        EXPECT_EQ(IsRegularFile(dir.file(c.name)), c.regular);
        EXPECT_EQ(FileGetAttr(dir.file(c.name)) & 0x1F, c.protection);
    }
    EXPECT_EQ(FileGetAttr(dir.file("missing")), -1);
    EXPECT_FALSE(FileExists(""));
}

TEST(WindowsFileLayer, AnyUnicodeNameWorks)
{
    TempDir dir;
    const std::string name = "\xd0\xb8\xd0\xbc\xd1\x8f \xe2\x82\xac \xf0\x9f\x92\xbe.bin"; // имя €, a floppy disk
    const std::string fresh = "\xd0\xb8\xd0\xbc\xd1\x8f";                              // имя
    const std::string path = Utf8PathIn(dir.path(), name);
    WriteUtf8Named(path, {4, 5, 6});
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(IsRegularFile(path));
    EXPECT_EQ(FileGetAttr(path) & 0x1F, 0);

    InputFile input(path);
    EXPECT_EQ(input.Size(), 3u);
    unsigned char buffer[3] = {};
    input.Read(buffer, 3);
    input.Close();
    EXPECT_EQ(Bytes(buffer, buffer + 3), (Bytes{4, 5, 6}));

    ReplaceWith(path, "new");
    EXPECT_EQ(ReadUtf8Named(path), (Bytes{'n', 'e', 'w'}));
    ReplaceWith(Utf8PathIn(dir.path(), fresh), "fresh");
    EXPECT_EQ(ReadUtf8Named(Utf8PathIn(dir.path(), fresh)), (Bytes{'f', 'r', 'e', 's', 'h'}));
    std::set<std::wstring> names;
    for (const auto &entry : fs::directory_iterator(dir.path()))
        names.insert(entry.path().filename().wstring());
    EXPECT_EQ(names, (std::set<std::wstring>{Wide(name), Wide(fresh)})) << "no temporary file left behind";
}

TEST(WindowsFileLayer, TextThatNamesNoFileIsAnInvalidName)
{
    TempDir dir;
    for (const std::string &path : {Utf8PathIn(dir.path(), "bad\xff.bin"), Utf8PathIn(dir.path(), "half\xd0"),
                                    Utf8PathIn(dir.path(), "nul") + '\0' + "x"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(FileExists(path));
        EXPECT_FALSE(IsRegularFile(path));
        EXPECT_EQ(FileGetAttr(path), -1);
        EXPECT_EQ(RaisedCode([&] { InputFile input(path); }), 123);
        EXPECT_EQ(RaisedCode([&] { OutputFile output(path); }), 123);
    }
    EXPECT_TRUE(dir.entries().empty());
}

// Another program holds the file open: reading gets in only when the holder
// shares reading and writing, replacing never (I/O error 32), and the file
// keeps its bytes.
TEST(WindowsFileLayer, FileHeldWithoutSharingIsASharingViolation)
{
    struct Case {
        const char *holder;
        DWORD access;
        DWORD share;
        int readCode; // replacing needs the file to itself: always 32
    } cases[] = {
        {"reader sharing nothing", GENERIC_READ, 0, 32},
        {"writer sharing nothing", GENERIC_WRITE, 0, 32},
        {"writer sharing reading only", GENERIC_WRITE, FILE_SHARE_READ, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.holder);
        TempDir dir;
        WriteBytes(dir.file("held.bin"), {1, 2, 3});
        {
            const HeldFile held(dir.file("held.bin"), c.access, c.share);
            EXPECT_EQ(RaisedCode([&] {
                          InputFile input(dir.file("held.bin"));
                          unsigned char buffer[3];
                          input.Read(buffer, 3);
                          input.Close();
                      }),
                      c.readCode);
            const int replaceCode = RaisedCode([&] { ReplaceWith(dir.file("held.bin"), "xy"); });
            EXPECT_EQ(replaceCode, 32);
            EXPECT_STREQ(EInOutError(replaceCode).what(), "I/O error 32");
        }
        EXPECT_EQ(ReadBytes(dir.file("held.bin")), (Bytes{1, 2, 3}));
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"held.bin"}));
    }
}

TEST(WindowsFileLayer, ReplacementKeepsHiddenAndSystemButNeverTouchesReadOnly)
{
    TempDir dir;
    WriteBytes(dir.file("hidden"), {1});
    AddAttribute(dir.file("hidden"), FILE_ATTRIBUTE_HIDDEN);
    AddAttribute(dir.file("hidden"), FILE_ATTRIBUTE_SYSTEM);
    ReplaceWith(dir.file("hidden"), "new");
    EXPECT_EQ(ReadBytes(dir.file("hidden")), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(Attributes(dir.file("hidden")) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));

    WriteBytes(dir.file("readonly"), {2});
    AddAttribute(dir.file("readonly"), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(RaisedCode([&] { ReplaceWith(dir.file("readonly"), "new"); }), 5);
    EXPECT_EQ(ReadBytes(dir.file("readonly")), (Bytes{2}));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"hidden", "readonly"}));
}

// A writer killed before its rename leaves its temporary file behind; the
// next writer of the same target removes it, and only it.
TEST(WindowsFileLayer, LeftoversOfKilledWritersAreRemoved)
{
    TempDir dir;
    const ChildProcess finished(false);
    const ChildProcess running(true);
    const std::string killedWriters = ".out." + finished.Id() + ".12.tmp";
    const std::string activeWriters = ".out." + running.Id() + ".34.tmp";
    const std::vector<std::string> kept{activeWriters, ".other." + finished.Id() + ".5.tmp", ".out.notanid.6.tmp",
                                        ".out." + finished.Id() + ".7.txt"};
    WriteBytes(dir.file(killedWriters), {1});
    for (const std::string &name : kept)
        WriteBytes(dir.file(name), {2});

    ReplaceWith(dir.file("out"), "new");
    std::vector<std::string> expected = kept;
    expected.push_back("out");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
    EXPECT_EQ(ReadBytes(dir.file("out")), (Bytes{'n', 'e', 'w'}));
}

TEST(WindowsFileLayer, LongestNamesStillGetATemporaryFile)
{
    TempDir dir;
    const std::string name = std::string(251, 'n') + ".bin"; // 255 characters, the most a name may have
    WriteBytes(dir.file(name), {1});
    ReplaceWith(dir.file(name), "new");
    EXPECT_EQ(ReadBytes(dir.file(name)), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{name}));
}

// NUL, CON and the like name devices in every folder; reading one could
// block, so none of them is a file to read.
TEST(WindowsFileLayer, DevicesAreNotFilesToRead)
{
    TempDir dir;
    for (const std::string &device : {std::string("NUL"), dir.file("NUL"), std::string("\\\\.\\NUL")}) {
        SCOPED_TRACE(device);
        EXPECT_FALSE(IsRegularFile(device));
        EXPECT_EQ(RaisedCode([&] { InputFile input(device); }), 2);
    }
}

} // namespace
