// The file layer over the Windows file calls.
#include "file_attributes.h"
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
    const OutputLook look = LookAtOutput(path);
    OutputFile output(look);
    output.Write(text.data(), text.size());
    ASSERT_EQ(output.PutInPlace(look), Placement::Placed);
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
        EXPECT_EQ(RaisedCode([&] { OutputFile(LookAtOutput(path)).Write("x", 1); }), 123);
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

// While it is written, the temporary file is marked for deletion, so that
// the system removes it whenever its writer ends without putting it in
// place, killed or not; nobody else can open it meanwhile. Files that merely
// look like temporary files are never touched.
TEST(WindowsFileLayer, TemporaryIsDeletePendingUntilPutInPlace)
{
    TempDir dir;
    const ChildProcess finished(false);
    const std::vector<std::string> lookalikes{".out." + finished.Id() + ".12.tmp", ".out.notanid.6.tmp",
                                              ".out." + std::to_string(::GetCurrentProcessId()) + ".7.tmp"};
    for (const std::string &name : lookalikes)
        WriteBytes(dir.file(name), {2});
    std::vector<std::string> expected = lookalikes;
    expected.push_back("out");
    std::sort(expected.begin(), expected.end());

    for (int round = 0; round < 3; ++round) {
        const OutputLook look = LookAtOutput(dir.file("out"));
        OutputFile output(look);
        output.Write("new", 3);
        for (const std::string &name : dir.entries()) {
            if (std::find(lookalikes.begin(), lookalikes.end(), name) != lookalikes.end() || name == "out")
                continue;
            const HANDLE probe = ::CreateFileW(Wide(dir.file(name)).c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            EXPECT_EQ(probe, INVALID_HANDLE_VALUE) << name << " can be opened while it is written";
            if (probe != INVALID_HANDLE_VALUE)
                ::CloseHandle(probe);
        }
        if (round == 1)
            continue; // abandoned: removed by the system
        EXPECT_EQ(output.PutInPlace(look), Placement::Placed);
    }
    EXPECT_EQ(dir.entries(), expected);
    EXPECT_EQ(ReadBytes(dir.file("out")), (Bytes{'n', 'e', 'w'}));
    for (const std::string &name : lookalikes)
        EXPECT_EQ(ReadBytes(dir.file(name)), Bytes{2}) << name;
}

// A directory that takes no new files protects its outputs before any data
// is known, as on Linux: the trial file at the protection test is refused,
// and nothing is left there. The directory is one the system keeps from
// ordinary users (the Windows folder, or the root of wine's drive Z:); the
// test is skipped where the user may write into both.
TEST(WindowsFileLayer, UnwritableDirectoryIsSeenAtTheProtectionTest)
{
    wchar_t windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
    std::vector<std::string> candidates = {"Z:\\"};
    if (length > 0 && length < MAX_PATH)
        candidates.insert(candidates.begin(), Utf8(std::wstring(windows, length)) + "\\");
    std::string locked;
    for (const std::string &directory : candidates) {
        const HANDLE trial = ::CreateFileW(Wide(directory + "tresmolvadin-trial.tmp").c_str(), GENERIC_WRITE, 0,
                                           nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (trial != INVALID_HANDLE_VALUE) {
            ::CloseHandle(trial);
            continue;
        }
        if (::GetLastError() == ERROR_ACCESS_DENIED) {
            locked = directory;
            break;
        }
    }
    if (locked.empty())
        GTEST_SKIP() << "every candidate directory takes new files for this user";
    const std::string target = locked + "tresmolvadin-out.bin";
    OutputFile output(LookAtOutput(target));
    EXPECT_TRUE(output.DirectoryRefusesWrites());
    EXPECT_EQ(RaisedCode([&] { output.Write("x", 1); }), 5);
    EXPECT_FALSE(PathExists(target));
}

// A file that appears at a new output's name after the look is not replaced.
TEST(WindowsFileLayer, NewOutputRefusesANameThatAppeared)
{
    TempDir dir;
    const OutputLook look = LookAtOutput(dir.file("out"));
    OutputFile output(look);
    output.Write("new", 3);
    WriteBytes(dir.file("out"), {9});
    EXPECT_EQ(output.PutInPlace(look), Placement::TargetChanged);
    EXPECT_EQ(ReadBytes(dir.file("out")), Bytes{9});
    EXPECT_EQ(output.PutInPlace(LookAtOutput(dir.file("out"))), Placement::Placed) << "confirmed: replaced";
    EXPECT_EQ(ReadBytes(dir.file("out")), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"});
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
