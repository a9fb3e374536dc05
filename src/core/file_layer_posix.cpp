// The file layer on POSIX systems, over open/read/write/rename.
#include "file_layer.h"

#include "file_names.h"
#include "in_out_error.h"
#include "temp_names.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

int InOutCodeFromSystemError(int systemError)
{
    switch (systemError) {
    case ENOENT: return IoCode::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return IoCode::InvalidFilename;
    case EMFILE:
    case ENFILE: return IoCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return IoCode::AccessDenied;
    case ENOSPC:
    case EDQUOT: return IoCode::DiskFull;
    default: return systemError;
    }
}

namespace {

[[noreturn]] void RaiseLastError()
{
    throw EInOutError(InOutCodeFromSystemError(errno));
}

int Fd(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

bool StatPath(const std::string &path, struct stat &status)
{
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

// Where a replacement has to land: a symbolic link is followed, so that the
// link stays and the file it points to is replaced.
std::string ResolvedTarget(const std::string &path)
{
    struct stat linkStatus {};
    if (::lstat(path.c_str(), &linkStatus) != 0 || !S_ISLNK(linkStatus.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Temporary names keep within the 255-byte limit on names.
std::string TempPrefix(const std::string &target)
{
    return TempNamePrefix(NamePart(target), 200, false);
}

// Removes the temporary files of target that writers killed before their
// rename left behind. Best effort: a directory that cannot be read is left alone.
void RemoveLeftoverTemps(const std::string &target)
{
    const std::string dir = DirectoryPart(target);
    DIR *listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!listing)
        return;
    const std::string prefix = TempPrefix(target);
    while (const dirent *entry = ::readdir(listing)) {
        const std::uint64_t writerId = TempNameWriter(entry->d_name, prefix);
        const auto writer = static_cast<pid_t>(writerId);
        if (writerId == 0 || static_cast<std::uint64_t>(writer) != writerId || writer == ::getpid())
            continue;
        if (::kill(writer, 0) == 0 || errno == EPERM)
            continue; // the writer still runs
        ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

// Creates a new, uniquely named file beside target; returns its descriptor.
int CreateTempBeside(const std::string &target, std::string &tempPath)
{
    static std::mt19937_64 random{std::random_device{}()};
    const std::string directory = DirectoryPart(target);
    const std::string prefix = TempPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = directory + TempName(prefix, static_cast<std::uint64_t>(::getpid()), random() % 1000000000u);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void SyncDirectoryOf(const std::string &path)
{
    const std::string dir = DirectoryPart(path);
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the rename itself has already succeeded
        ::close(fd);
    }
}

} // namespace

bool FileExists(const std::string &path)
{
    struct stat status {};
    return StatPath(path, status) && !S_ISDIR(status.st_mode);
}

bool IsRegularFile(const std::string &path)
{
    struct stat status {};
    return StatPath(path, status) && S_ISREG(status.st_mode);
}

int FileGetAttr(const std::string &path)
{
    struct stat status {};
    if (!StatPath(path, status))
        return -1;
    if (S_ISDIR(status.st_mode))
        return FileAttr::Directory;
    int attributes = 0;
    if (!S_ISREG(status.st_mode))
        attributes |= FileAttr::System;
    // The owner's write bit binds everyone, as a read-only attribute would;
    // access() adds what the running user may not do.
    if ((status.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0)
        attributes |= FileAttr::ReadOnly;
    return attributes;
}

InputFile::InputFile(const std::string &path)
    : handle_(-1)
{
    // Non-blocking, so that a file swapped for a FIFO cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        RaiseLastError();
    handle_ = fd;
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        RaiseLastError();
    if (!S_ISREG(status.st_mode))
        throw EInOutError(IoCode::FileNotFound);
}

InputFile::~InputFile()
{
    if (handle_ >= 0)
        ::close(Fd(handle_));
}

std::uint64_t InputFile::Size() const
{
    struct stat status {};
    if (::fstat(Fd(handle_), &status) != 0)
        RaiseLastError();
    return static_cast<std::uint64_t>(status.st_size);
}

void InputFile::Read(void *buffer, std::size_t count)
{
    auto *bytes = static_cast<char *>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(Fd(handle_), bytes + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RaiseLastError();
        if (got == 0)
            throw EInOutError(IoCode::ReadBeyondEnd);
        done += static_cast<std::size_t>(got);
    }
}

void InputFile::Close()
{
    const int fd = Fd(handle_);
    handle_ = -1;
    if (::close(fd) != 0)
        RaiseLastError();
}

OutputFile::OutputFile(const std::string &path)
    : handle_(-1)
    , targetPath_(ResolvedTarget(path))
{
    if (targetPath_.empty() || IsPathSeparator(targetPath_.back()))
        throw EInOutError(IoCode::FileNotFound);
    struct stat targetStatus {};
    const bool replacing = StatPath(targetPath_, targetStatus);
    if (replacing && S_ISDIR(targetStatus.st_mode))
        throw EInOutError(IoCode::AccessDenied);

    RemoveLeftoverTemps(targetPath_);
    const int fd = CreateTempBeside(targetPath_, tempPath_);
    if (fd < 0)
        RaiseLastError();
    handle_ = fd;
    if (replacing) {
        // Best effort: the owner can only be kept when we may give the file away.
        const bool ownerKept = ::fchown(fd, targetStatus.st_uid, targetStatus.st_gid) == 0;
        static_cast<void>(ownerKept);
        if (::fchmod(fd, targetStatus.st_mode & 07777) != 0) {
            const int error = errno;
            Discard();
            throw EInOutError(InOutCodeFromSystemError(error));
        }
    }
}

OutputFile::~OutputFile()
{
    Discard();
}

void OutputFile::Discard() noexcept
{
    if (handle_ >= 0)
        ::close(Fd(handle_));
    handle_ = -1;
    if (!tempPath_.empty())
        ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

void OutputFile::Write(const void *data, std::size_t count)
{
    const auto *bytes = static_cast<const char *>(data);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(Fd(handle_), bytes + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            RaiseLastError();
        if (put == 0)
            throw EInOutError(IoCode::DiskFull);
        done += static_cast<std::size_t>(put);
    }
}

void OutputFile::Close()
{
    const int fd = Fd(handle_);
    handle_ = -1;
    const bool flushed = ::fsync(fd) == 0;
    const int flushError = errno;
    if (::close(fd) != 0 || !flushed) {
        const int error = flushed ? errno : flushError;
        Discard();
        throw EInOutError(InOutCodeFromSystemError(error));
    }
    if (::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) {
        const int error = errno;
        Discard();
        throw EInOutError(InOutCodeFromSystemError(error));
    }
    tempPath_.clear();
    SyncDirectoryOf(targetPath_);
}
