// The file layer's calls on POSIX systems. Every name is looked up relative
// to a directory held open: an input's directory from before the input is
// opened, so that its output lands there even when the directory's path is
// moved meanwhile. Outputs are written into a file without a name (O_TMPFILE)
// and linked into place only when complete; where the file system cannot do
// that, into a temporary file of mode 0600 beside the target. A replacement
// is swapped with its target in one step (renameat2 with RENAME_EXCHANGE)
// where the file system can, so that the replaced file can still be checked.
#include "file_layer_platform.h"

#include "file_names.h"
#include "in_out_error.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h> // FICLONE
#endif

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

struct HeldDirectory {
    explicit HeldDirectory(std::string directoryPath) : path(std::move(directoryPath)) {}
    ~HeldDirectory()
    {
        if (fd >= 0)
            ::close(fd);
    }
    HeldDirectory(const HeldDirectory &) = delete;
    HeldDirectory &operator=(const HeldDirectory &) = delete;

    std::string path;      // as given: ends in a separator, or empty for the current directory
    int fd = -1;           // -1 when it could not be opened: names then go by path
    bool readable = false; // opened for reading, so it can be flushed through fd
};

struct OutputPlace {
    std::shared_ptr<const HeldDirectory> directory;
    std::string name; // the target's name in directory
    // What a replacement keeps of the existing file.
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

struct PlatformOutput {
    int fd = -1;
    // A name of this output's file beside its target: its own name where no
    // file without a name can be made, or one linked for a replacement.
    std::shared_ptr<const HeldDirectory> tempDirectory;
    std::string tempName;
    bool tempIsOwnName = false;
    unsigned modeGiven = 0; // what the file has been given so far
    unsigned ownerGiven = ~0u;
    unsigned groupGiven = ~0u;
    bool ownerKept = true;
    bool synchronous = true; // opened with O_SYNC
};

namespace {

int SyncFlag(const PlatformOutput &output)
{
    return output.synchronous ? O_SYNC : 0;
}

int DirFd(const HeldDirectory &directory)
{
    return directory.fd >= 0 ? directory.fd : AT_FDCWD;
}

// How a name inside the directory is given to the *at calls.
std::string NameIn(const HeldDirectory &directory, const std::string &name)
{
    return directory.fd >= 0 ? name : directory.path + name;
}

// The directory itself, for the *at calls.
std::string Itself(const HeldDirectory &directory)
{
    return directory.fd >= 0 || directory.path.empty() ? "." : directory.path;
}

std::string DirectoryOrDot(const std::string &path)
{
    const std::string directory = DirectoryPart(path);
    return directory.empty() ? "." : directory;
}

const OutputPlace &PlaceOf(const OutputLook &look)
{
    return *look.place;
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

platform::FileState StateOf(const struct stat &status)
{
    return {IdentityOf(status), static_cast<std::uint64_t>(status.st_nlink)};
}

bool StatPath(const std::string &path, struct stat &status)
{
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

int AttributesOf(const OutputPlace &place, const struct stat &status)
{
    if (S_ISDIR(status.st_mode))
        return FileAttr::Directory;
    int attributes = 0;
    if (!S_ISREG(status.st_mode))
        attributes |= FileAttr::System;
    // The owner's write bit binds everyone, as a read-only attribute would;
    // access() adds what the running user may not do.
    if ((status.st_mode & S_IWUSR) == 0 ||
        ::faccessat(DirFd(*place.directory), NameIn(*place.directory, place.name).c_str(), W_OK, 0) != 0)
        attributes |= FileAttr::ReadOnly;
    return attributes;
}

// The kernel's rule for links in shared directories (fs.protected_symlinks):
// in a sticky directory that everyone may write into, only a link of the
// user's own or of the directory's owner is followed.
bool LinkMayBeFollowed(const struct stat &link, const struct stat &directory)
{
    const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == directory.st_uid;
}

// The real path of a file that may not exist yet: its directory's real path and its name.
std::string RealPathOf(const std::string &path, bool exists)
{
    char resolved[PATH_MAX];
    if (exists)
        return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    if (!::realpath(DirectoryOrDot(path).c_str(), resolved))
        return path;
    const std::string directory = resolved;
    return (directory.ends_with('/') ? directory : directory + "/") + NamePart(path);
}

// Follows the link at the look's name hop by hop (realpath() fails on a
// dangling one), each hop under the kernel's rule. Sets the look's link kind
// and target; true, with the named file's status, when that file exists.
bool FollowLink(const std::string &path, OutputLook &look, OutputPlace &place, struct stat &status)
{
    const HeldDirectory &held = *place.directory;
    struct stat outputDirectory {};
    if (::fstatat(DirFd(held), Itself(held).c_str(), &outputDirectory, 0) != 0)
        return false;
    struct stat linkDirectory = outputDirectory;
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        if (!LinkMayBeFollowed(status, linkDirectory)) {
            look.link = OutputLink::Untrusted;
            return false;
        }
        char text[PATH_MAX];
        const ssize_t length = hop == 0 ? ::readlinkat(DirFd(held), NameIn(held, place.name).c_str(), text, sizeof text - 1)
                                        : ::readlink(current.c_str(), text, sizeof text - 1);
        if (length < 0)
            return false;
        const std::string linked(text, static_cast<std::size_t>(length));
        current = linked.starts_with('/') ? linked : DirectoryPart(current) + linked;
        const bool found = ::lstat(current.c_str(), &status) == 0;
        if (found && S_ISLNK(status.st_mode)) {
            if (!StatPath(DirectoryOrDot(current), linkDirectory))
                return false;
            continue;
        }
        if (!found && errno != ENOENT)
            return false;
        look.target = RealPathOf(current, found);
        look.link = OutputLink::Followed;
        struct stat targetDirectory {};
        if (!found && StatPath(DirectoryOrDot(current), targetDirectory) &&
            (targetDirectory.st_dev != outputDirectory.st_dev || targetDirectory.st_ino != outputDirectory.st_ino))
            look.link = OutputLink::DanglingElsewhere;
        place.directory = platform::HoldDirectory(DirectoryPart(look.target));
        place.name = NamePart(look.target);
        return found;
    }
    return false; // a loop: creating the file fails with the system's error
}

// Gives the file without a name the name `name` in directory; refused when the name exists.
bool LinkUnnamed(int fd, const HeldDirectory &directory, const std::string &name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const std::string at = NameIn(directory, name);
    if (::linkat(AT_FDCWD, self.c_str(), DirFd(directory), at.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0)
        return false;
    // No /proc: the descriptor itself, which needs the privilege to do so.
    return ::linkat(fd, "", DirFd(directory), at.c_str(), AT_EMPTY_PATH) == 0;
}

// The mode the system gives a newly created file: 0666 less the umask.
mode_t CreationMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Gives the file the mode, owner and group of the file at look; 0 or errno.
int GiveModeOf(PlatformOutput &output, const OutputLook &look, bool &changed)
{
    const OutputPlace &place = PlaceOf(look);
    changed = false;
    if (!look.exists ||
        (place.mode == output.modeGiven && place.owner == output.ownerGiven && place.group == output.groupGiven))
        return 0;
    // The owner can only be kept when we may give the file away.
    output.ownerKept = ::fchown(output.fd, place.owner, place.group) == 0;
    output.ownerGiven = place.owner;
    output.groupGiven = place.group;
    changed = true;
    if (place.mode != output.modeGiven && ::fchmod(output.fd, static_cast<mode_t>(place.mode)) != 0)
        return errno;
    output.modeGiven = place.mode;
    return 0;
}

platform::Step StepOf(bool done)
{
    return done ? platform::Step::Done : errno == EEXIST ? platform::Step::NameTaken : platform::Step::Failed;
}

} // namespace

namespace platform {

const bool kNamesInUtf16Units = false;
const int kNameExistsError = EEXIST;
const int kInvalidNameError = EINVAL;

std::uint64_t ProcessId()
{
    return static_cast<std::uint64_t>(::getpid());
}

int LastError()
{
    return errno;
}

std::size_t OpenDescriptorLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1024;
    return static_cast<std::size_t>(limit.rlim_cur);
}

bool ProcessMayRun(std::uint64_t processId)
{
    if (processId == 0 || processId > static_cast<std::uint64_t>(INT_MAX))
        return false;
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

std::intptr_t LockDirectoryOf(const std::string &path)
{
    const std::string directory = DirectoryOrDot(path);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // A writer holds the lock for the moments one edit takes; ten seconds
    // without it means a writer that is stopped, and waiting longer helps nobody.
    for (int tries = 0; tries < 500; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            return -1; // no such locks on this file system: the check after the swap remains
        }
        const timespec pause{0, 20'000'000};
        ::nanosleep(&pause, nullptr);
    }
    ::close(fd);
    return -2;
}

void UnlockDirectory(std::intptr_t handle)
{
    ::close(static_cast<int>(handle)); // lets go of the lock
}

std::shared_ptr<const HeldDirectory> HoldDirectory(const std::string &directoryPath)
{
    auto directory = std::make_shared<HeldDirectory>(directoryPath);
    const std::string opened = Itself(*directory);
    directory->fd = ::open(opened.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    directory->readable = directory->fd >= 0;
    if (directory->fd < 0) // a directory that may be searched but not listed
        directory->fd = ::open(opened.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return directory;
}

DirectoryBeneath OpenBeneath(const std::shared_ptr<const HeldDirectory> &parent, const std::string &name, bool make)
{
    DirectoryBeneath result;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NOFOLLOW: a link at the name fails the open instead of leading elsewhere.
        constexpr int kFlags = O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        bool readable = true;
        int fd = ::openat(DirFd(*parent), NameIn(*parent, name).c_str(), O_RDONLY | kFlags);
        if (fd < 0 && errno == EACCES) { // a directory that may be searched but not listed
            readable = false;
            fd = ::openat(DirFd(*parent), NameIn(*parent, name).c_str(), O_PATH | kFlags);
        }
        if (fd >= 0) {
            auto held = std::make_shared<HeldDirectory>(parent->path + name + "/");
            held->fd = fd;
            held->readable = readable;
            result.directory = std::move(held);
            return result;
        }
        const int error = errno;
        struct stat status {};
        const bool there =
            ::fstatat(DirFd(*parent), NameIn(*parent, name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
        if (there && S_ISLNK(status.st_mode)) {
            result.outcome = BeneathOutcome::Link;
            return result;
        }
        if (there && !S_ISDIR(status.st_mode)) {
            result.outcome = BeneathOutcome::NotDirectory;
            return result;
        }
        const bool makeIt = !there && error == ENOENT && make && attempt == 0;
        if (makeIt && ::mkdirat(DirFd(*parent), NameIn(*parent, name).c_str(), 0777) == 0) {
            result.made = true;
            continue;
        }
        if (makeIt && errno == EEXIST)
            continue; // made by another meanwhile: looked at once more
        result.outcome = BeneathOutcome::Failed;
        result.systemError = makeIt ? errno : error;
        return result;
    }
    result.outcome = BeneathOutcome::Failed;
    result.systemError = ENOENT; // made, then gone at once
    return result;
}

std::string DirectoryKey(const HeldDirectory &directory)
{
    return directory.path;
}

void FlushDirectory(const HeldDirectory &directory)
{
    // Best effort: the files themselves are on disk already.
    if (directory.readable) {
        ::fsync(directory.fd);
        return;
    }
    const int fd = ::open(Itself(directory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

namespace {

// Flushes the file system of each file once: syncfs waits for the disk once,
// where an fsync of each file would wait once per file.
bool SyncFileSystemsOf(const std::vector<int> &fds)
{
    std::vector<dev_t> done;
    for (const int fd : fds) {
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0)
            return false;
        if (std::find(done.begin(), done.end(), status.st_dev) != done.end())
            continue;
        if (::syncfs(fd) != 0)
            return false;
        done.push_back(status.st_dev);
    }
    return true;
}

} // namespace

bool FlushDirectoriesTogether(const std::vector<const HeldDirectory *> &directories)
{
    std::vector<int> fds;
    for (const HeldDirectory *directory : directories)
        fds.push_back(directory->readable ? directory->fd : -1); // a path-only handle cannot be synced
    return SyncFileSystemsOf(fds);
}

std::intptr_t OpenInput(const HeldDirectory &directory, const std::string &path, FileIdentity &identity)
{
    // Non-blocking, so that a file swapped for a FIFO cannot hang the open.
    const int fd = ::openat(DirFd(directory), NameIn(directory, NamePart(path)).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        const int error = errno;
        throw EInOutError(InOutCodeFromSystemError(error), error);
    }
    struct stat status {};
    const int systemError = ::fstat(fd, &status) != 0 ? errno : 0;
    const int code = systemError != 0          ? InOutCodeFromSystemError(systemError)
                     : !S_ISREG(status.st_mode) ? IoCode::FileNotFound
                                                : 0;
    if (code != 0) {
        ::close(fd);
        throw EInOutError(code, systemError);
    }
    identity = IdentityOf(status);
    return fd;
}

std::ptrdiff_t ReadSome(std::intptr_t handle, void *buffer, std::size_t count)
{
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle), buffer, count);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

std::ptrdiff_t ReadSomeAt(std::intptr_t handle, void *buffer, std::size_t count, std::uint64_t offset)
{
    for (;;) {
        const ssize_t got = ::pread(static_cast<int>(handle), buffer, count, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool CloseInput(std::intptr_t handle)
{
    return ::close(static_cast<int>(handle)) == 0;
}

OutputLook LookAt(const std::string &path, const std::shared_ptr<const HeldDirectory> &directory, bool followLinks)
{
    OutputLook look;
    look.target = path;
    auto place = std::make_shared<OutputPlace>();
    place->directory = directory;
    place->name = NamePart(path);
    struct stat status {};
    bool found = !path.empty() &&
                 ::fstatat(DirFd(*directory), NameIn(*directory, place->name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (found && S_ISLNK(status.st_mode) && !followLinks) {
        look.link = OutputLink::NotFollowed;
        look.exists = true;
        look.attributes = FileAttr::System | FileAttr::ReadOnly;
        look.identity = IdentityOf(status);
        look.place = std::move(place);
        return look;
    }
    if (found && S_ISLNK(status.st_mode))
        found = FollowLink(path, look, *place, status); // the link stays; the file it names is what is written
    if (found) {
        look.isDirectory = S_ISDIR(status.st_mode);
        look.exists = !look.isDirectory;
        look.attributes = AttributesOf(*place, status);
        look.identity = IdentityOf(status);
        place->mode = status.st_mode & 07777;
        place->owner = status.st_uid;
        place->group = status.st_gid;
    }
    look.place = std::move(place);
    return look;
}

std::shared_ptr<const HeldDirectory> DirectoryOf(const OutputLook &look)
{
    return PlaceOf(look).directory;
}

PlatformOutput *StartOutput(const OutputLook &look, bool synchronous, int &systemError)
{
    auto *output = new PlatformOutput;
    output->synchronous = synchronous;
    const HeldDirectory &directory = *PlaceOf(look).directory;
    // A replacement starts private and gets its target's mode below; a new
    // file gets the usual mode of a created file. Synchronous writes save the
    // separate fsync: the one write that fills the file returns when the file
    // is on disk.
    const int fd = ::openat(DirFd(directory), Itself(directory).c_str(),
                            O_TMPFILE | O_WRONLY | SyncFlag(*output) | O_CLOEXEC, look.exists ? 0600 : 0666);
    systemError = errno;
    if (fd >= 0) {
        output->fd = fd;
        output->modeGiven = look.exists ? 0600 : 0;
        bool changed = false;
        systemError = GiveModeOf(*output, look, changed);
        if (systemError != 0)
            Discard(*output);
        return output;
    }
    if (systemError == EOPNOTSUPP || systemError == EISDIR || systemError == EINVAL) {
        // No file without a name here: a named one is made when the data
        // comes, so that none stands in the directory while questions are open.
        systemError = ::faccessat(DirFd(directory), Itself(directory).c_str(), W_OK | X_OK, 0) == 0 ? 0 : errno;
    }
    return output;
}

bool RefusesNewFiles(int systemError)
{
    return systemError == EACCES || systemError == EPERM || systemError == EROFS;
}

bool HoldsFile(const PlatformOutput &output)
{
    return output.fd >= 0;
}

bool HasTempName(const PlatformOutput &output)
{
    return !output.tempName.empty();
}

bool WritesAreSynchronous(const PlatformOutput &output)
{
    return output.synchronous;
}

Step CreateUnderTempName(PlatformOutput &output, const OutputLook &look, const std::string &tempName)
{
    const auto &directory = PlaceOf(look).directory;
    const int fd = ::openat(DirFd(*directory), NameIn(*directory, tempName).c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | SyncFlag(output) | O_CLOEXEC, 0600);
    if (fd < 0)
        return StepOf(false);
    output.fd = fd;
    output.tempDirectory = directory;
    output.tempName = tempName;
    output.tempIsOwnName = true;
    output.modeGiven = 0600;
    bool changed = false;
    int error = !look.exists && ::fchmod(fd, CreationMode()) != 0 ? errno : 0;
    if (error == 0)
        error = GiveModeOf(output, look, changed);
    errno = error;
    return error == 0 ? Step::Done : Step::Failed;
}

Step LinkUnderTempName(PlatformOutput &output, const OutputLook &look, const std::string &tempName)
{
    const auto &directory = PlaceOf(look).directory;
    if (!LinkUnnamed(output.fd, *directory, tempName))
        return StepOf(false);
    output.tempDirectory = directory;
    output.tempName = tempName;
    output.tempIsOwnName = false;
    return Step::Done;
}

int KeepPropertiesOf(PlatformOutput &output, const OutputLook &look, bool &changed)
{
    return GiveModeOf(output, look, changed);
}

bool OwnerKept(const PlatformOutput &output)
{
    return output.ownerKept;
}

std::ptrdiff_t WriteSome(PlatformOutput &output, const WritePart *parts, int count)
{
    iovec vectors[2];
    for (int i = 0; i < count && i < 2; ++i)
        vectors[i] = {const_cast<char *>(parts[i].bytes), parts[i].size};
    for (;;) {
        const ssize_t put = ::writev(output.fd, vectors, count < 2 ? count : 2);
        if (put >= 0 || errno != EINTR)
            return put;
    }
}

std::ptrdiff_t WriteSomeAt(PlatformOutput &output, const char *bytes, std::size_t count, std::uint64_t offset)
{
    for (;;) {
        const ssize_t put = ::pwrite(output.fd, bytes, count, static_cast<off_t>(offset));
        if (put >= 0 || errno != EINTR)
            return put;
    }
}

Step CloneInput(PlatformOutput &output, std::intptr_t input)
{
#ifdef FICLONE
    if (::ioctl(output.fd, FICLONE, static_cast<int>(input)) == 0)
        return Step::Done;
    // Not a file system that shares blocks, or not between these two files.
    if (errno == EOPNOTSUPP || errno == ENOTTY || errno == EXDEV || errno == EINVAL || errno == ENOSYS)
        return Step::Unsupported;
    return Step::Failed;
#else
    (void)output;
    (void)input;
    return Step::Unsupported;
#endif
}

int Flush(PlatformOutput &output)
{
    return ::fsync(output.fd) == 0 ? 0 : errno;
}

bool FlushTogether(const std::vector<PlatformOutput *> &outputs)
{
    std::vector<int> fds;
    for (const PlatformOutput *output : outputs)
        fds.push_back(output->fd);
    return SyncFileSystemsOf(fds);
}

void StartWriteback(PlatformOutput &output)
{
#ifdef SYNC_FILE_RANGE_WRITE
    // The blocks of every file of a group get allocated and queued now, so
    // that the first fsync commits them all and the others find little to do.
    if (output.fd >= 0 && !output.synchronous)
        ::sync_file_range(output.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)output;
#endif
}

Step PublishNew(PlatformOutput &output, const OutputLook &look)
{
    const HeldDirectory &directory = *PlaceOf(look).directory;
    const std::string &name = PlaceOf(look).name;
    if (!output.tempIsOwnName)
        return StepOf(LinkUnnamed(output.fd, directory, name));
    // link() refuses when the name exists; the temporary name then goes.
    const HeldDirectory &tempDirectory = *output.tempDirectory;
    const bool linked = ::linkat(DirFd(tempDirectory), NameIn(tempDirectory, output.tempName).c_str(), DirFd(directory),
                                 NameIn(directory, name).c_str(), 0) == 0;
    const Step step = StepOf(linked);
    if (linked)
        RemoveSwappedOut(output, look);
    return step;
}

bool CurrentState(const OutputLook &look, FileState &state)
{
    const OutputPlace &place = PlaceOf(look);
    struct stat status {};
    if (::fstatat(DirFd(*place.directory), NameIn(*place.directory, place.name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    state = StateOf(status);
    return true;
}

Step SwapWithTarget(PlatformOutput &output, const OutputLook &look)
{
#ifdef RENAME_EXCHANGE
    const OutputPlace &place = PlaceOf(look);
    const HeldDirectory &tempDirectory = *output.tempDirectory;
    if (::renameat2(DirFd(tempDirectory), NameIn(tempDirectory, output.tempName).c_str(), DirFd(*place.directory),
                    NameIn(*place.directory, place.name).c_str(), RENAME_EXCHANGE) == 0)
        return Step::Done;
    if (errno == ENOENT)
        return Step::NameTaken; // the target is gone
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
        return Step::Unsupported;
    return Step::Failed;
#else
    static_cast<void>(output);
    static_cast<void>(look);
    return Step::Unsupported;
#endif
}

bool StateAtTempName(const PlatformOutput &output, const OutputLook &, FileState &state)
{
    struct stat status {};
    const HeldDirectory &tempDirectory = *output.tempDirectory;
    if (::fstatat(DirFd(tempDirectory), NameIn(tempDirectory, output.tempName).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    state = StateOf(status);
    return true;
}

bool TempNameHoldsOwnFile(const PlatformOutput &output, const OutputLook &look)
{
    struct stat own {};
    FileState atTempName;
    return ::fstat(output.fd, &own) == 0 && StateAtTempName(output, look, atTempName) &&
           atTempName.identity.SameFileAs(IdentityOf(own));
}

void KeepTempName(PlatformOutput &output)
{
    output.tempIsOwnName = true;
}

void RemoveSwappedOut(PlatformOutput &output, const OutputLook &)
{
    if (!output.tempName.empty()) {
        const HeldDirectory &tempDirectory = *output.tempDirectory;
        ::unlinkat(DirFd(tempDirectory), NameIn(tempDirectory, output.tempName).c_str(), 0);
    }
    LeaveTempName(output);
}

void LeaveTempName(PlatformOutput &output)
{
    output.tempName.clear();
    output.tempDirectory.reset();
    output.tempIsOwnName = false;
}

Step RenameOverTarget(PlatformOutput &output, const OutputLook &look)
{
    const OutputPlace &place = PlaceOf(look);
    const HeldDirectory &tempDirectory = *output.tempDirectory;
    if (::renameat(DirFd(tempDirectory), NameIn(tempDirectory, output.tempName).c_str(), DirFd(*place.directory),
                   NameIn(*place.directory, place.name).c_str()) != 0)
        return Step::Failed;
    LeaveTempName(output); // the name is the target's now
    return Step::Done;
}

int Finish(PlatformOutput &output, FileIdentity &placed)
{
    struct stat status {};
    if (::fstat(output.fd, &status) == 0)
        placed = IdentityOf(status);
    const int fd = output.fd;
    output.fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

void Discard(PlatformOutput &output) noexcept
{
    if (output.fd >= 0)
        ::close(output.fd);
    output.fd = -1;
    if (!output.tempName.empty()) {
        const HeldDirectory &tempDirectory = *output.tempDirectory;
        ::unlinkat(DirFd(tempDirectory), NameIn(tempDirectory, output.tempName).c_str(), 0);
    }
    LeaveTempName(output);
}

} // namespace platform

void PlatformOutputDeleter::operator()(PlatformOutput *output) const
{
    platform::Discard(*output);
    delete output;
}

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
