// The file layer on Windows, over the wide-character file calls: every path
// is UTF-8 and goes to the system as UTF-16, so any file name works.
#include "file_layer.h"

#include "file_names.h"
#include "in_out_error.h"
#include "temp_names.h"

#include <algorithm>
#include <random>
#include <string_view>

#ifndef NOMINMAX
#define NOMINMAX // std::min, not the macro
#endif
#include <windows.h>

int InOutCodeFromSystemError(int systemError)
{
    switch (systemError) {
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return IoCode::DiskFull;
    default: return systemError; // the system's numbers are the runtime's codes (2, 3, 4, 5, 32 ...)
    }
}

namespace {

// Attributes a replacement takes over from the file it replaces. Read-only
// is not among them: a read-only file is never replaced.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

[[noreturn]] void RaiseSystemError(DWORD error)
{
    throw EInOutError(InOutCodeFromSystemError(static_cast<int>(error)));
}

[[noreturn]] void RaiseLastError()
{
    RaiseSystemError(::GetLastError());
}

HANDLE Handle(std::intptr_t stored)
{
    return reinterpret_cast<HANDLE>(stored);
}

std::intptr_t Stored(HANDLE handle)
{
    return reinterpret_cast<std::intptr_t>(handle);
}

const std::intptr_t kNoHandle = Stored(INVALID_HANDLE_VALUE);

// The UTF-16 form of a path; false for text that is not UTF-8 or holds a NUL,
// which no file can be named by.
bool WidePath(const std::string &path, std::wstring &wide)
{
    wide.clear();
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    const int size = static_cast<int>(path.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<std::size_t>(length));
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), length);
    return true;
}

std::wstring WidePathOrRaise(const std::string &path)
{
    std::wstring wide;
    if (!WidePath(path, wide))
        RaiseSystemError(path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_NAME);
    return wide;
}

DWORD AttributesOf(const std::string &path)
{
    std::wstring wide;
    return WidePath(path, wide) ? ::GetFileAttributesW(wide.c_str()) : INVALID_FILE_ATTRIBUTES;
}

// Closes a handle when it goes out of scope.
class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
    ~ScopedHandle()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }
    ScopedHandle(const ScopedHandle &) = delete;
    ScopedHandle &operator=(const ScopedHandle &) = delete;

    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Creating the target in place would fail when another program holds it
// without sharing, or when it may not be written; the replace fails the same
// way, only later. Asking for the same access now reports it before any byte
// is written, with the system's own error (32 for a sharing violation).
void CheckReplaceable(const std::wstring &target)
{
    const ScopedHandle probe(::CreateFileW(target.c_str(), GENERIC_WRITE | DELETE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (probe.get() == INVALID_HANDLE_VALUE)
        RaiseLastError();
}

// Temporary names keep within the 255 UTF-16 units a name may have.
std::string TempPrefix(const std::string &target)
{
    return TempNamePrefix(NamePart(target), 200, true);
}

bool ProcessRuns(DWORD id)
{
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id);
    if (process == nullptr)
        return ::GetLastError() == ERROR_ACCESS_DENIED; // exists, but is not ours to see
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

std::string Utf8(const wchar_t *wide)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(size) - 1);
    return utf8;
}

// Removes the temporary files of target that writers killed before their
// rename left behind. Best effort: what cannot be listed or deleted stays.
void RemoveLeftoverTemps(const std::string &target)
{
    const std::string directory = DirectoryPart(target);
    const std::string prefix = TempPrefix(target);
    std::wstring pattern;
    if (!WidePath(directory + prefix + "*.tmp", pattern))
        return;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = Utf8(found.cFileName);
        const std::uint64_t writerId = TempNameWriter(name, prefix);
        const auto writer = static_cast<DWORD>(writerId);
        if (writerId == 0 || writer != writerId || writer == ::GetCurrentProcessId() || ProcessRuns(writer))
            continue;
        std::wstring leftover;
        if (WidePath(directory + name, leftover))
            ::DeleteFileW(leftover.c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Creates a new, uniquely named file beside target, with the given attributes.
HANDLE CreateTempBeside(const std::string &target, DWORD attributes, std::string &tempPath)
{
    static std::mt19937_64 random{std::random_device{}()};
    const std::string directory = DirectoryPart(target);
    const std::string prefix = TempPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = directory + TempName(prefix, ::GetCurrentProcessId(), random() % 1000000000u);
        const HANDLE file = ::CreateFileW(WidePathOrRaise(tempPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

} // namespace

bool FileExists(const std::string &path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsRegularFile(const std::string &path)
{
    if (!FileExists(path))
        return false;
    // Devices (NUL, CON, COM1 ...) pass the attribute test; only a disk file
    // is read. Asking for no data access opens the file even when another
    // program holds it without sharing: that is for the open to report.
    const ScopedHandle file(::CreateFileW(WidePathOrRaise(path).c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.get() != INVALID_HANDLE_VALUE && ::GetFileType(file.get()) == FILE_TYPE_DISK;
}

int FileGetAttr(const std::string &path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<int>(attributes);
}

InputFile::InputFile(const std::string &path)
    : handle_(kNoHandle)
{
    const HANDLE file = ::CreateFileW(WidePathOrRaise(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        RaiseLastError();
    handle_ = Stored(file);
    if (::GetFileType(file) != FILE_TYPE_DISK)
        throw EInOutError(IoCode::FileNotFound);
}

InputFile::~InputFile()
{
    if (handle_ != kNoHandle)
        ::CloseHandle(Handle(handle_));
}

std::uint64_t InputFile::Size() const
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(Handle(handle_), &size))
        RaiseLastError();
    return static_cast<std::uint64_t>(size.QuadPart);
}

void InputFile::Read(void *buffer, std::size_t count)
{
    auto *bytes = static_cast<char *>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(Handle(handle_), bytes + done, wanted, &got, nullptr))
            RaiseLastError();
        if (got == 0)
            throw EInOutError(IoCode::ReadBeyondEnd);
        done += got;
    }
}

void InputFile::Close()
{
    const HANDLE file = Handle(handle_);
    handle_ = kNoHandle;
    if (!::CloseHandle(file))
        RaiseLastError();
}

OutputFile::OutputFile(const std::string &path)
    : handle_(kNoHandle)
    , targetPath_(path)
{
    if (targetPath_.empty() || IsPathSeparator(targetPath_.back()))
        throw EInOutError(IoCode::FileNotFound);
    const std::wstring target = WidePathOrRaise(targetPath_);
    const DWORD existing = ::GetFileAttributesW(target.c_str());
    const bool replacing = existing != INVALID_FILE_ATTRIBUTES;
    if (replacing && (existing & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw EInOutError(IoCode::AccessDenied);
    if (replacing)
        CheckReplaceable(target);

    RemoveLeftoverTemps(targetPath_);
    const HANDLE file = CreateTempBeside(targetPath_, replacing ? existing & kKeptAttributes : 0, tempPath_);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        tempPath_.clear();
        RaiseSystemError(error);
    }
    handle_ = Stored(file);
}

OutputFile::~OutputFile()
{
    Discard();
}

void OutputFile::Discard() noexcept
{
    if (handle_ != kNoHandle)
        ::CloseHandle(Handle(handle_));
    handle_ = kNoHandle;
    std::wstring temp;
    if (WidePath(tempPath_, temp))
        ::DeleteFileW(temp.c_str());
    tempPath_.clear();
}

void OutputFile::Write(const void *data, std::size_t count)
{
    const auto *bytes = static_cast<const char *>(data);
    std::size_t done = 0;
    while (done < count) {
        const DWORD given = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD put = 0;
        if (!::WriteFile(Handle(handle_), bytes + done, given, &put, nullptr))
            RaiseLastError();
        if (put == 0)
            throw EInOutError(IoCode::DiskFull);
        done += put;
    }
}

void OutputFile::Close()
{
    const HANDLE file = Handle(handle_);
    handle_ = kNoHandle;
    const bool flushed = ::FlushFileBuffers(file) != 0;
    const DWORD flushError = ::GetLastError();
    if (!::CloseHandle(file) || !flushed) {
        const DWORD error = flushed ? ::GetLastError() : flushError;
        Discard();
        RaiseSystemError(error);
    }
    // One rename puts the finished file in place; write-through returns only
    // once the move is on disk.
    if (!::MoveFileExW(WidePathOrRaise(tempPath_).c_str(), WidePathOrRaise(targetPath_).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        Discard();
        RaiseSystemError(error);
    }
    tempPath_.clear();
}
