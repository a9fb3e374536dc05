// The file layer's calls on Windows, over the wide-character file calls:
// every path is UTF-8 and goes to the system as UTF-16, so any file name
// works. An output is written to a temporary file beside its target, marked
// for deletion until it is moved into place; Windows has no swap of two
// names, so a replacement is checked and then moved over its target.
#include "file_layer_platform.h"

#include "file_names.h"
#include "in_out_error.h"
#include "temp_names.h"

#include <algorithm>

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

// Names go by path: a directory handle cannot serve as the base of a name.
struct HeldDirectory {
    std::string path;
};

struct OutputPlace {
    std::shared_ptr<const HeldDirectory> directory;
};

struct PlatformOutput {
    HANDLE file = INVALID_HANDLE_VALUE;
    std::string tempPath;  // the file's own, temporary name
    FileIdentity identity; // taken before the file is closed to be moved
};

namespace {

// Attributes a replacement takes over from the file it replaces. Read-only
// is not among them: a read-only file is never replaced.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

[[noreturn]] void RaiseSystemError(DWORD error)
{
    throw EInOutError(InOutCodeFromSystemError(static_cast<int>(error)), static_cast<int>(error));
}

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

DWORD WidePathError(const std::string &path)
{
    return path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_NAME;
}

std::wstring WidePathOrRaise(const std::string &path)
{
    std::wstring wide;
    if (!WidePath(path, wide))
        RaiseSystemError(WidePathError(path));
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
DWORD ReplaceableError(const std::wstring &target)
{
    const ScopedHandle probe(::CreateFileW(target.c_str(), GENERIC_WRITE | DELETE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD error = probe.get() == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    // Gone meanwhile: putting the output in place notices the change.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ERROR_SUCCESS : error;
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

// What is at path; false when there is nothing to be seen.
bool StateAt(const std::wstring &path, platform::FileState &state)
{
    const ScopedHandle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (file.get() == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(file.get(), &info))
        return false;
    state = {IdentityOf(info), info.nNumberOfLinks};
    return true;
}

// Ends a step with the system's error kept for LastError().
platform::Step FailedWith(DWORD error)
{
    ::SetLastError(error);
    return platform::Step::Failed;
}

// The file stops being marked for deletion and is closed, so that it can be
// moved: from here to the move, a writer killed in between leaves it behind.
DWORD ReleaseForMove(PlatformOutput &output)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(output.file, &info))
        output.identity = IdentityOf(info);
    if (!SetDeleteDisposition(output.file, false))
        return ::GetLastError();
    const HANDLE file = output.file;
    output.file = INVALID_HANDLE_VALUE;
    return ::CloseHandle(file) ? ERROR_SUCCESS : ::GetLastError();
}

// Moves the temporary file to the target; without REPLACE_EXISTING the move
// refuses a name that exists.
platform::Step MoveIntoPlace(PlatformOutput &output, const OutputLook &look, DWORD replace)
{
    const std::wstring temp = WidePathOrRaise(output.tempPath);
    std::wstring target;
    DWORD error = WidePath(look.target, target) ? ReleaseForMove(output) : WidePathError(look.target);
    if (error == ERROR_SUCCESS && ::MoveFileExW(temp.c_str(), target.c_str(), replace | MOVEFILE_WRITE_THROUGH)) {
        output.tempPath.clear();
        return platform::Step::Done;
    }
    if (error == ERROR_SUCCESS)
        error = ::GetLastError();
    if (replace == 0 && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
        // Kept for a later attempt, and removed again when this writer ends.
        output.file = ::CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (output.file != INVALID_HANDLE_VALUE && SetDeleteDisposition(output.file, true))
            return platform::Step::NameTaken;
    }
    platform::Discard(output);
    ::DeleteFileW(temp.c_str());
    return FailedWith(error);
}

} // namespace

namespace platform {

const bool kNamesInUtf16Units = true;
const int kNameExistsError = ERROR_FILE_EXISTS;
const int kInvalidNameError = ERROR_INVALID_NAME;

std::uint64_t ProcessId()
{
    return ::GetCurrentProcessId();
}

int LastError()
{
    return static_cast<int>(::GetLastError());
}

std::size_t OpenDescriptorLimit()
{
    return 2048; // handles have no small limit; this keeps batches as on other systems
}

bool ProcessMayRun(std::uint64_t processId)
{
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
    if (process == nullptr)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

// A replacement here is one move that replaces the target: no swap leaves
// an old file under a temporary name, and the writers need no lock.
std::intptr_t LockDirectoryOf(const std::string &)
{
    return -1;
}

void UnlockDirectory(std::intptr_t) {}

std::shared_ptr<const HeldDirectory> HoldDirectory(const std::string &directoryPath)
{
    return std::make_shared<const HeldDirectory>(HeldDirectory{directoryPath});
}

// Names go by path here: each directory on the way is looked at before it
// is used, and a reparse point (a link or a junction) is never entered.
DirectoryBeneath OpenBeneath(const std::shared_ptr<const HeldDirectory> &parent, const std::string &name, bool make)
{
    DirectoryBeneath result;
    const std::string path = parent->path + name;
    std::wstring wide;
    if (!WidePath(path, wide)) {
        result.outcome = BeneathOutcome::Failed;
        result.systemError = static_cast<int>(WidePathError(path));
        return result;
    }
    DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && make) {
        if (::CreateDirectoryW(wide.c_str(), nullptr))
            result.made = true;
        else if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            result.outcome = BeneathOutcome::Failed;
            result.systemError = static_cast<int>(::GetLastError());
            return result;
        }
        attributes = ::GetFileAttributesW(wide.c_str());
    }
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        result.outcome = BeneathOutcome::Failed;
        result.systemError = static_cast<int>(::GetLastError());
    } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        result.outcome = BeneathOutcome::Link;
    } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        result.outcome = BeneathOutcome::NotDirectory;
    } else {
        result.directory = HoldDirectory(path + "/");
    }
    return result;
}

std::string DirectoryKey(const HeldDirectory &directory)
{
    return directory.path;
}

void FlushDirectory(const HeldDirectory &)
{
    // Every move is written through to disk already.
}

bool FlushDirectoriesTogether(const std::vector<const HeldDirectory *> &)
{
    return false;
}

std::intptr_t OpenInput(const HeldDirectory &, const std::string &path, FileIdentity &identity)
{
    // Deletion is shared too, so that a replacement of the file being read
    // (a hard disk's new image, made while the old one is still read from)
    // can be asked for; the identity check keeps anything else from being lost.
    const HANDLE file = ::CreateFileW(WidePathOrRaise(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        RaiseSystemError(::GetLastError());
    BY_HANDLE_FILE_INFORMATION info{};
    const DWORD error = ::GetFileType(file) != FILE_TYPE_DISK           ? ERROR_FILE_NOT_FOUND
                        : !::GetFileInformationByHandle(file, &info) ? ::GetLastError()
                                                                     : ERROR_SUCCESS;
    if (error != ERROR_SUCCESS) {
        ::CloseHandle(file);
        RaiseSystemError(error);
    }
    identity = IdentityOf(info);
    return reinterpret_cast<std::intptr_t>(file);
}

std::ptrdiff_t ReadSome(std::intptr_t handle, void *buffer, std::size_t count)
{
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(reinterpret_cast<HANDLE>(handle), buffer, wanted, &got, nullptr))
        return -1;
    return static_cast<std::ptrdiff_t>(got);
}

std::ptrdiff_t ReadSomeAt(std::intptr_t handle, void *buffer, std::size_t count, std::uint64_t offset)
{
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // A handle opened for plain reads moves its position with a read at an
    // offset too; the position is put back, as pread leaves it.
    const HANDLE file = reinterpret_cast<HANDLE>(handle);
    LARGE_INTEGER position{};
    if (!::SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT))
        return -1;
    const BOOL read = ::ReadFile(file, buffer, wanted, &got, &at);
    const DWORD error = read ? 0 : ::GetLastError();
    if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN))
        return -1;
    if (!read)
        return error == ERROR_HANDLE_EOF ? 0 : -1;
    return static_cast<std::ptrdiff_t>(got);
}

bool CloseInput(std::intptr_t handle)
{
    return ::CloseHandle(reinterpret_cast<HANDLE>(handle)) != 0;
}

OutputLook LookAt(const std::string &path, const std::shared_ptr<const HeldDirectory> &directory, bool followLinks)
{
    OutputLook look;
    look.target = path;
    look.place = std::make_shared<const OutputPlace>(OutputPlace{directory});
    std::wstring wide;
    if (!WidePath(path, wide))
        return look;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return look;
    if (!followLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        look.link = OutputLink::NotFollowed;
        look.exists = true;
        look.attributes = static_cast<int>(attributes);
        return look;
    }
    look.isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    look.exists = !look.isDirectory;
    look.attributes = static_cast<int>(attributes);
    FileState state;
    if (look.exists && !StateAt(wide, state))
        look.attributes = -1; // there, but not to be looked at: count it as protected
    look.identity = state.identity;
    return look;
}

std::shared_ptr<const HeldDirectory> DirectoryOf(const OutputLook &look)
{
    return look.place->directory;
}

PlatformOutput *StartOutput(const OutputLook &look, bool, int &systemError)
{
    // A temporary file on Windows has a name, and none should stand in the
    // directory while questions are open: the real one is made when the data
    // comes. A trial file, gone as soon as it is closed, tells now whether
    // the directory takes new files, as the unnamed file does on Linux.
    systemError = ERROR_SUCCESS;
    std::wstring trial;
    if (!WidePath(DirectoryPart(look.target) + TempName(TempNamePrefix(NamePart(look.target), 200, true), ProcessId(), 0),
                  trial)) {
        systemError = static_cast<int>(WidePathError(look.target));
        return new PlatformOutput;
    }
    const HANDLE file = ::CreateFileW(trial.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    else if (::GetLastError() != ERROR_FILE_EXISTS)
        systemError = static_cast<int>(::GetLastError());
    return new PlatformOutput;
}

bool RefusesNewFiles(int systemError)
{
    return systemError == ERROR_ACCESS_DENIED || systemError == ERROR_WRITE_PROTECT;
}

bool HoldsFile(const PlatformOutput &output)
{
    return output.file != INVALID_HANDLE_VALUE;
}

bool HasTempName(const PlatformOutput &output)
{
    return !output.tempPath.empty();
}

bool WritesAreSynchronous(const PlatformOutput &)
{
    return false; // flushed before the move
}

Step CreateUnderTempName(PlatformOutput &output, const OutputLook &look, const std::string &tempName)
{
    std::wstring target;
    if (!WidePath(look.target, target))
        return FailedWith(WidePathError(look.target));
    if (look.exists) {
        if (const DWORD error = ReplaceableError(target))
            return FailedWith(error);
    }
    const DWORD kept = look.exists && look.attributes > 0 ? static_cast<DWORD>(look.attributes) & kKeptAttributes : 0;
    const std::string tempPath = DirectoryPart(look.target) + tempName;
    const HANDLE file = ::CreateFileW(WidePathOrRaise(tempPath).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                      kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_EXISTS ? Step::NameTaken : Step::Failed;
    output.file = file;
    output.tempPath = tempPath;
    return SetDeleteDisposition(file, true) ? Step::Done : Step::Failed;
}

Step LinkUnderTempName(PlatformOutput &, const OutputLook &, const std::string &)
{
    return FailedWith(ERROR_NOT_SUPPORTED); // the file has its temporary name from the start
}

int KeepPropertiesOf(PlatformOutput &, const OutputLook &, bool &changed)
{
    changed = false; // attributes were given when the file was created; there are no mode bits
    return 0;
}

bool OwnerKept(const PlatformOutput &)
{
    return true;
}

std::ptrdiff_t WriteSome(PlatformOutput &output, const WritePart *parts, int)
{
    const DWORD given = static_cast<DWORD>(std::min<std::size_t>(parts[0].size, 1u << 30));
    DWORD put = 0;
    if (!::WriteFile(output.file, parts[0].bytes, given, &put, nullptr))
        return -1;
    return static_cast<std::ptrdiff_t>(put);
}

std::ptrdiff_t WriteSomeAt(PlatformOutput &output, const char *bytes, std::size_t count, std::uint64_t offset)
{
    const DWORD given = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD put = 0;
    // As with reads: the position of the plain writes stays where it was.
    LARGE_INTEGER position{};
    if (!::SetFilePointerEx(output.file, LARGE_INTEGER{}, &position, FILE_CURRENT))
        return -1;
    const BOOL written = ::WriteFile(output.file, bytes, given, &put, &at);
    if (!::SetFilePointerEx(output.file, position, nullptr, FILE_BEGIN) || !written)
        return -1;
    return static_cast<std::ptrdiff_t>(put);
}

Step CloneInput(PlatformOutput &, std::intptr_t)
{
    // Block cloning on Windows (ReFS) is not used: the file is copied.
    return Step::Unsupported;
}

int Flush(PlatformOutput &output)
{
    return ::FlushFileBuffers(output.file) ? 0 : static_cast<int>(::GetLastError());
}

void StartWriteback(PlatformOutput &)
{
    // Each file is flushed before it is moved into place.
}

bool FlushTogether(const std::vector<PlatformOutput *> &)
{
    return false;
}

Step PublishNew(PlatformOutput &output, const OutputLook &look)
{
    return MoveIntoPlace(output, look, 0);
}

bool CurrentState(const OutputLook &look, FileState &state)
{
    std::wstring target;
    return WidePath(look.target, target) && StateAt(target, state);
}

Step SwapWithTarget(PlatformOutput &, const OutputLook &)
{
    return Step::Unsupported;
}

bool StateAtTempName(const PlatformOutput &output, const OutputLook &, FileState &state)
{
    std::wstring temp;
    return WidePath(output.tempPath, temp) && StateAt(temp, state);
}

bool TempNameHoldsOwnFile(const PlatformOutput &, const OutputLook &)
{
    return true; // no swap ever takes it away
}

void KeepTempName(PlatformOutput &)
{
    // The temporary name is the file's own from the start.
}

void RemoveSwappedOut(PlatformOutput &output, const OutputLook &)
{
    LeaveTempName(output); // never swapped: nothing to remove
}

void LeaveTempName(PlatformOutput &output)
{
    output.tempPath.clear();
}

Step RenameOverTarget(PlatformOutput &output, const OutputLook &look)
{
    return MoveIntoPlace(output, look, MOVEFILE_REPLACE_EXISTING);
}

int Finish(PlatformOutput &output, FileIdentity &placed)
{
    placed = output.identity; // closed already, to be moved
    return 0;
}

void Discard(PlatformOutput &output) noexcept
{
    if (output.file != INVALID_HANDLE_VALUE)
        ::CloseHandle(output.file); // the delete disposition removes the file
    output.file = INVALID_HANDLE_VALUE;
    output.tempPath.clear();
}

} // namespace platform

void PlatformOutputDeleter::operator()(PlatformOutput *output) const
{
    platform::Discard(*output);
    delete output;
}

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
