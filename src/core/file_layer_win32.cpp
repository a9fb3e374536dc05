// The file layer on Windows, over the wide-character file calls: every path
// is UTF-8 and goes to the system as UTF-16, so any file name works.
#include "file_layer.h"

#include "file_names.h"
#include "in_out_error.h"
#include "temp_names.h"

#include <algorithm>
#include <random>
#include <optional>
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
    throw EInOutError(InOutCodeFromSystemError(static_cast<int>(error)), static_cast<int>(error));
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
    const DWORD error = probe.get() == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    // Gone meanwhile: putting the output in place notices the change.
    if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
        RaiseSystemError(error);
}

// Temporary names keep within the 255 UTF-16 units a name may have.
std::string TempPrefix(const std::string &target)
{
    return TempNamePrefix(NamePart(target), 200, true);
}

// Creates a new, uniquely named file beside target, with the given
// attributes, opened so that its delete disposition can be set and cleared.
HANDLE CreateTempBeside(const std::string &target, DWORD attributes, std::string &tempPath)
{
    static std::mt19937_64 random{std::random_device{}()};
    const std::string directory = DirectoryPart(target);
    const std::string prefix = TempPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = directory + TempName(prefix, ::GetCurrentProcessId(), random() % 1000000000u);
        const HANDLE file = ::CreateFileW(WidePathOrRaise(tempPath).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                          CREATE_NEW, attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// While the disposition is set, the system removes the file when its last
// handle closes, also when the writer is killed.
bool SetDeleteDisposition(HANDLE file, bool deleteOnClose)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleteOnClose ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION &info)
{
    FileIdentity identity;
    identity.device = info.dwVolumeSerialNumber;
    identity.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    identity.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    const std::uint64_t ticks = (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
    identity.modifiedSeconds = static_cast<std::int64_t>(ticks / 10000000u);
    identity.modifiedNanoseconds = static_cast<std::int64_t>(ticks % 10000000u) * 100;
    return identity;
}

// The identity of the file at path; false when there is none to be seen.
bool IdentityAt(const std::wstring &path, FileIdentity &identity)
{
    const ScopedHandle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (file.get() == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(file.get(), &info))
        return false;
    identity = IdentityOf(info);
    return true;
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

OutputLook LookAtOutput(const std::string &path)
{
    OutputLook look;
    look.target = path;
    std::wstring wide;
    if (!WidePath(path, wide))
        return look;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return look;
    look.isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    look.exists = !look.isDirectory;
    look.attributes = static_cast<int>(attributes);
    if (look.exists && !IdentityAt(wide, look.identity))
        look.attributes = -1; // there, but not to be looked at: count it as protected
    return look;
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
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info))
        RaiseLastError();
    identity_ = IdentityOf(info);
}

InputFile::~InputFile()
{
    if (handle_ != kNoHandle)
        ::CloseHandle(Handle(handle_));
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

OutputFile::OutputFile(const OutputLook &look)
    : handle_(kNoHandle)
    , look_(look)
{
    // Made when the data comes: a temporary file on Windows has a name, and
    // none should stand in the directory while questions are open.
}

void OutputFile::Create()
{
    if (handle_ != kNoHandle)
        return;
    if (look_.target.empty() || IsPathSeparator(look_.target.back()))
        throw EInOutError(IoCode::FileNotFound);
    const std::wstring target = WidePathOrRaise(look_.target);
    if (look_.isDirectory)
        throw EInOutError(IoCode::AccessDenied);
    if (look_.exists)
        CheckReplaceable(target);

    const DWORD kept =
        look_.exists && look_.attributes > 0 ? static_cast<DWORD>(look_.attributes) & kKeptAttributes : 0;
    const HANDLE file = CreateTempBeside(look_.target, kept, namedTemp_);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        namedTemp_.clear();
        RaiseSystemError(error);
    }
    handle_ = Stored(file);
    if (!SetDeleteDisposition(file, true)) {
        const DWORD error = ::GetLastError();
        Discard();
        RaiseSystemError(error);
    }
}

OutputFile::~OutputFile()
{
    Discard();
}

void OutputFile::Discard() noexcept
{
    if (handle_ != kNoHandle)
        ::CloseHandle(Handle(handle_)); // the delete disposition removes the file
    handle_ = kNoHandle;
    namedTemp_.clear();
}

void OutputFile::GiveModeOf(const OutputLook &)
{
    // Attributes were given when the file was created; there are no mode bits.
}

void OutputFile::Write(const void *head, std::size_t headSize, const void *data, std::size_t dataSize)
{
    Create();
    const struct {
        const void *bytes;
        std::size_t size;
    } parts[] = {{head, headSize}, {data, dataSize}};
    for (const auto &part : parts) {
        const auto *bytes = static_cast<const char *>(part.bytes);
        std::size_t done = 0;
        while (done < part.size) {
            const DWORD given = static_cast<DWORD>(std::min<std::size_t>(part.size - done, 1u << 30));
            DWORD put = 0;
            if (!::WriteFile(Handle(handle_), bytes + done, given, &put, nullptr))
                RaiseLastError();
            if (put == 0)
                throw EInOutError(IoCode::DiskFull);
            done += put;
        }
    }
}

Placement OutputFile::PutInPlace(const OutputLook &look, const std::optional<FileIdentity> &expected)
{
    if (look.isDirectory)
        throw EInOutError(IoCode::AccessDenied); // no file can take a directory's place
    Create();
    HANDLE file = Handle(handle_);
    if (!flushed_) {
        if (!::FlushFileBuffers(file)) {
            const DWORD error = ::GetLastError();
            Discard();
            RaiseSystemError(error);
        }
        flushed_ = true;
    }
    const std::wstring target = WidePathOrRaise(look.target);
    const std::wstring temp = WidePathOrRaise(namedTemp_);
    if (expected) {
        FileIdentity now;
        if (!IdentityAt(target, now) || now != *expected)
            return Placement::TargetChanged;
    }
    // From here to the move the file is an ordinary one: a writer killed in
    // between leaves it behind.
    if (!SetDeleteDisposition(file, false)) {
        const DWORD error = ::GetLastError();
        Discard();
        RaiseSystemError(error);
    }
    handle_ = kNoHandle;
    if (!::CloseHandle(file)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(temp.c_str());
        RaiseSystemError(error);
    }
    // Without REPLACE_EXISTING the move refuses a name that exists.
    const DWORD replace = expected ? MOVEFILE_REPLACE_EXISTING : 0;
    if (::MoveFileExW(temp.c_str(), target.c_str(), replace | MOVEFILE_WRITE_THROUGH)) {
        namedTemp_.clear();
        return Placement::Placed;
    }
    const DWORD error = ::GetLastError();
    if (!expected && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
        // Kept for a later attempt, and removed again when this writer ends.
        file = ::CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = Stored(file);
            if (SetDeleteDisposition(file, true))
                return Placement::TargetChanged;
            Discard();
        }
    }
    ::DeleteFileW(temp.c_str());
    RaiseSystemError(error);
}

DirectoryFlushBatch::DirectoryFlushBatch()
    : outermost_(false)
{
    // Every move is written through to disk already.
}

DirectoryFlushBatch::~DirectoryFlushBatch() = default;
