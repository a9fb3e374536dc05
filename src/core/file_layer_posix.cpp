// The file layer on POSIX systems. Outputs are written into a file without
// a name (O_TMPFILE) and linked into place only when complete; where the file
// system cannot do that, into a temporary file of mode 0600 beside the target.
#include "file_layer.h"

#include "file_names.h"
#include "in_out_error.h"
#include "temp_names.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/uio.h>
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

[[noreturn]] void RaiseSystemError(int error)
{
    throw EInOutError(InOutCodeFromSystemError(error), error);
}

[[noreturn]] void RaiseLastError()
{
    RaiseSystemError(errno);
}

int Fd(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

bool StatPath(const std::string &path, struct stat &status)
{
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

FileIdentity IdentityOf(const struct stat &status)
{
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    identity.size = static_cast<std::uint64_t>(status.st_size);
    identity.modifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    identity.modifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    return identity;
}

int AttributesOf(const std::string &path, const struct stat &status)
{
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

std::string DirectoryOrDot(const std::string &path)
{
    const std::string directory = DirectoryPart(path);
    return directory.empty() ? "." : directory;
}

// The file that a dangling symbolic link (chain) finally names. Links are
// followed by hand, since realpath() fails on a name that does not exist.
std::string DanglingLinkTarget(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        char text[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), text, sizeof text - 1);
        if (length < 0)
            return path; // not a link (any more): this is the name to create
        const std::string linked(text, static_cast<std::size_t>(length));
        path = linked.starts_with('/') ? linked : DirectoryPart(path) + linked;
    }
    return path; // a loop: creating it fails with the system's error
}

std::mt19937_64 &Random()
{
    static std::mt19937_64 random{std::random_device{}()};
    return random;
}

// A fresh temporary name beside target.
std::string TempPathBeside(const std::string &target)
{
    // Temporary names keep within the 255-byte limit on names.
    const std::string prefix = TempNamePrefix(NamePart(target), 200, false);
    return DirectoryPart(target) + TempName(prefix, static_cast<std::uint64_t>(::getpid()), Random()() % 1000000000u);
}

// Creates a new temporary file of mode 0600 beside target, written
// synchronously like the unnamed one; its descriptor.
int CreateNamedTempBeside(const std::string &target, std::string &tempPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = TempPathBeside(target);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_SYNC | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    tempPath.clear();
    return -1;
}

// Gives the file without a name the name `path`; refused when the name exists.
bool LinkUnnamed(int fd, const std::string &path)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0)
        return false;
    // No /proc: the descriptor itself, which needs the privilege to do so.
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

void FlushDirectory(const std::string &directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the file itself is on disk already
        ::close(fd);
    }
}

// Directories waiting for their flush while a batch runs; null otherwise.
std::set<std::string> *PendingFlushes = nullptr;

void DirectoryReceivedOutput(const std::string &directory)
{
    if (PendingFlushes)
        PendingFlushes->insert(directory);
    else
        FlushDirectory(directory);
}

// The mode the system gives a newly created file: 0666 less the umask.
mode_t CreationMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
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
    return StatPath(path, status) ? AttributesOf(path, status) : -1;
}

OutputLook LookAtOutput(const std::string &path)
{
    OutputLook look;
    look.target = path;
    struct stat status {};
    bool found = !path.empty() && ::lstat(path.c_str(), &status) == 0;
    if (found && S_ISLNK(status.st_mode)) {
        // The link stays; the file it names is what is replaced or created.
        found = ::stat(path.c_str(), &status) == 0;
        char resolved[PATH_MAX];
        if (found && ::realpath(path.c_str(), resolved))
            look.target = resolved;
        else if (!found && errno == ENOENT)
            look.target = DanglingLinkTarget(path);
    }
    if (found) {
        look.isDirectory = S_ISDIR(status.st_mode);
        look.exists = !look.isDirectory;
        look.attributes = AttributesOf(look.target, status);
        look.identity = IdentityOf(status);
        look.mode = status.st_mode & 07777;
        look.owner = status.st_uid;
        look.group = status.st_gid;
    }
    return look;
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
    identity_ = IdentityOf(status);
}

InputFile::~InputFile()
{
    if (handle_ >= 0)
        ::close(Fd(handle_));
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

OutputFile::OutputFile(const OutputLook &look)
    : handle_(-1)
    , look_(look)
{
    if (look.target.empty() || IsPathSeparator(look.target.back())) {
        deferredError_ = ENOENT;
        return;
    }
    if (look.isDirectory) {
        deferredError_ = EISDIR; // no file can take a directory's place
        return;
    }
    // A replacement starts private and gets its target's mode below; a new
    // file gets the usual mode of a created file. Writes are synchronous: the
    // one write that fills the file returns when the file is on disk, which
    // saves the separate fsync.
    const int fd = ::open(DirectoryOrDot(look.target).c_str(), O_TMPFILE | O_WRONLY | O_SYNC | O_CLOEXEC,
                          look.exists ? 0600 : 0666);
    int error = errno;
    if (fd >= 0) {
        handle_ = fd;
        modeGiven_ = look.exists ? 0600 : 0;
        GiveModeOf(look);
        return;
    }
    if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) {
        // No file without a name here: a named one is made when the data
        // comes, so that none stands in the directory while questions are open.
        if (::access(DirectoryOrDot(look.target).c_str(), W_OK | X_OK) == 0)
            return;
        error = errno;
    }
    deferredError_ = error;
    directoryRefusesWrites_ = error == EACCES || error == EPERM || error == EROFS;
}

void OutputFile::Create()
{
    if (deferredError_ != 0)
        RaiseSystemError(deferredError_);
    if (handle_ >= 0)
        return;
    const int fd = CreateNamedTempBeside(look_.target, namedTemp_);
    if (fd < 0)
        RaiseLastError();
    handle_ = fd;
    modeGiven_ = 0600;
    if (!look_.exists && ::fchmod(fd, CreationMode()) != 0) {
        const int error = errno;
        Discard();
        RaiseSystemError(error);
    }
    GiveModeOf(look_);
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
    if (!namedTemp_.empty())
        ::unlink(namedTemp_.c_str());
    namedTemp_.clear();
}

void OutputFile::GiveModeOf(const OutputLook &look)
{
    if (!look.exists || (look.mode == modeGiven_ && look.owner == ownerGiven_ && look.group == groupGiven_))
        return;
    // Best effort: the owner can only be kept when we may give the file away.
    const bool ownerKept = ::fchown(Fd(handle_), look.owner, look.group) == 0;
    static_cast<void>(ownerKept);
    ownerGiven_ = look.owner;
    groupGiven_ = look.group;
    flushed_ = false; // the new owner and mode are not on disk yet
    if (look.mode != modeGiven_ && ::fchmod(Fd(handle_), static_cast<mode_t>(look.mode)) != 0) {
        const int error = errno;
        Discard();
        RaiseSystemError(error);
    }
    modeGiven_ = look.mode;
}

void OutputFile::Write(const void *head, std::size_t headSize, const void *data, std::size_t dataSize)
{
    Create();
    iovec parts[2] = {{const_cast<void *>(head), headSize}, {const_cast<void *>(data), dataSize}};
    iovec *part = parts;
    int count = 2;
    std::size_t left = headSize + dataSize;
    while (left > 0) {
        while (part->iov_len == 0) {
            ++part;
            --count;
        }
        const ssize_t put = ::writev(Fd(handle_), part, count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            RaiseLastError();
        if (put == 0)
            throw EInOutError(IoCode::DiskFull);
        // Step over what was written; a short write goes on where it stopped.
        auto written = static_cast<std::size_t>(put);
        left -= written;
        for (; count > 0 && written >= part->iov_len; ++part, --count)
            written -= part->iov_len;
        if (count > 0) {
            part->iov_base = static_cast<char *>(part->iov_base) + written;
            part->iov_len -= written;
        }
        flushed_ = true; // written synchronously
    }
}

Placement OutputFile::PutInPlace(const OutputLook &look, const std::optional<FileIdentity> &expected)
{
    if (look.isDirectory)
        throw EInOutError(IoCode::AccessDenied); // no file can take a directory's place
    Create();
    const int fd = Fd(handle_);
    GiveModeOf(look);
    // Before it gets a name, the file is on disk whole, so that the name
    // holds either the old or the new contents whatever happens.
    if (!flushed_) {
        if (::fsync(fd) != 0) {
            const int error = errno;
            Discard();
            RaiseSystemError(error);
        }
        flushed_ = true;
    }
    const std::string &target = look.target;
    if (!expected) {
        // A new name: link() refuses when the name exists.
        const bool linked = namedTemp_.empty() ? LinkUnnamed(fd, target) : ::link(namedTemp_.c_str(), target.c_str()) == 0;
        if (!linked && errno == EEXIST)
            return Placement::TargetChanged;
        if (!linked) {
            const int error = errno;
            Discard();
            RaiseSystemError(error);
        }
    } else {
        struct stat status {};
        if (::stat(target.c_str(), &status) != 0 || IdentityOf(status) != *expected)
            return Placement::TargetChanged;
        std::string linkedTemp = namedTemp_;
        for (int attempt = 0; linkedTemp.empty() && attempt < 100; ++attempt) {
            const std::string candidate = TempPathBeside(target);
            if (LinkUnnamed(fd, candidate))
                linkedTemp = candidate;
            else if (errno != EEXIST)
                break;
        }
        if (linkedTemp.empty() || ::rename(linkedTemp.c_str(), target.c_str()) != 0) {
            const int error = errno;
            if (!linkedTemp.empty() && linkedTemp != namedTemp_)
                ::unlink(linkedTemp.c_str());
            Discard();
            RaiseSystemError(error);
        }
        if (!namedTemp_.empty())
            namedTemp_.clear(); // renamed: the name is the target's now
    }
    if (!namedTemp_.empty()) {
        ::unlink(namedTemp_.c_str()); // linked under the target's name as well
        namedTemp_.clear();
    }
    handle_ = -1;
    if (::close(fd) != 0)
        RaiseLastError();
    DirectoryReceivedOutput(DirectoryOrDot(target));
    return Placement::Placed;
}

DirectoryFlushBatch::DirectoryFlushBatch()
    : outermost_(PendingFlushes == nullptr)
{
    if (outermost_)
        PendingFlushes = new std::set<std::string>;
}

DirectoryFlushBatch::~DirectoryFlushBatch()
{
    if (!outermost_)
        return;
    const std::set<std::string> *pending = PendingFlushes;
    PendingFlushes = nullptr;
    for (const std::string &directory : *pending)
        FlushDirectory(directory);
    delete pending;
}
