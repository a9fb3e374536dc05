#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The program's file operations. Every failure of an open file raises
// EInOutError (in_out_error.h); the tests and looks below never fail.
//
// The policy (how outputs are checked, written, flushed and named) is in
// file_layer.cpp; each system supplies a few calls for it
// (file_layer_platform.h, file_layer_posix.cpp, file_layer_win32.cpp).

// Windows attribute bits; on POSIX they are derived from the file's status.
namespace FileAttr {
inline constexpr int ReadOnly = 0x01;
inline constexpr int Hidden = 0x02;
inline constexpr int System = 0x04;
inline constexpr int VolumeId = 0x08;
inline constexpr int Directory = 0x10;
} // namespace FileAttr

// The path names something that exists and is not a directory.
bool FileExists(const std::string &path);
// The path names an existing regular file (what the program may read).
bool IsRegularFile(const std::string &path);

// Which file a name held, and in which state: a file with another identity
// has been replaced or rewritten since it was looked at.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0; // the file index on Windows
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity &) const = default;
    // The same file, whatever its contents now.
    bool SameFileAs(const FileIdentity &other) const { return device == other.device && inode == other.inode; }
};

// A directory held open (on POSIX): names looked up through it are found in
// that very directory, even after its path has been moved or replaced by a
// link. What it holds is the system's own business.
struct HeldDirectory;

// A file opened for reading only; others may still read and write it.
class InputFile {
public:
    explicit InputFile(const std::string &path);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    std::uint64_t Size() const { return identity_.size; }
    // The file as it was opened: compared with the file at its name before
    // that name is replaced, so that a newer version is never lost.
    const FileIdentity &Identity() const { return identity_; }
    // The directory the file was opened in, held from before the open; it
    // outlives Close(). Outputs looked at through it land there or nowhere.
    const std::shared_ptr<const HeldDirectory> &Directory() const { return directory_; }
    // Reads exactly count bytes; fewer raise "Read beyond end of file".
    void Read(void *buffer, std::size_t count);
    // Reads exactly count bytes from offset on, leaving Read's position as it was.
    void ReadAt(std::uint64_t offset, void *buffer, std::size_t count);
    void Close();

private:
    friend class OutputFile; // CloneOf shares the open file's blocks

    std::shared_ptr<const HeldDirectory> directory_;
    FileIdentity identity_; // before handle_: the open fills it in
    std::intptr_t handle_;
};

// What a symbolic link at an output's name means for the output.
enum class OutputLink {
    None,     // the name is no link
    Followed, // a link that may be followed: the output goes to the file it names
    // A link that the system's own rule on links in shared directories would
    // not follow: it lies in a sticky directory that everyone may write into
    // and belongs neither to the user nor to the directory's owner. Such an
    // output is never written.
    Untrusted,
    // A dangling link naming a file in another directory: a new file would
    // appear elsewhere. Written only when the caller allows it (as for an
    // existing output); `target` says where.
    DanglingElsewhere,
    // A link where the caller follows none (an output below a directory it
    // holds): nothing is ever written through it.
    NotFollowed,
};

// The platform's part of a look: the directory held open for the output and
// what a replacement keeps of the file it replaces.
struct OutputPlace;

// What an output path holds, looked at once before the output is written.
struct OutputLook {
    // Where the new file goes: the path itself, or the real path of the file
    // a followed link names (a link, dangling or not, stays a link).
    std::string target;
    OutputLink link = OutputLink::None;
    bool exists = false;      // something that is not a directory is there
    bool isDirectory = false; // a directory is there: no file can take its place
    int attributes = 0;       // attribute word of what exists, -1 when unreadable
    FileIdentity identity;    // of what exists
    std::shared_ptr<const OutputPlace> place;
};
// Looks at path; its directory is opened for the look and held by it.
OutputLook LookAtOutput(const std::string &path);
// Looks at path's name inside `directory`, the directory the path names held
// open earlier (normally the input's): the output lands there or nowhere.
// Without followLinks a link at the name is not followed but reported as
// OutputLink::NotFollowed.
OutputLook LookAtOutput(const std::string &path, const std::shared_ptr<const HeldDirectory> &directory,
                        bool followLinks = true);

// How many files and directories a run may hold open at once for its
// outputs: a fifth of what the system allows the process (at least 4), so
// that batches of outputs, the directories they go into and those waiting
// for their flush together stay well within the limit.
std::size_t OpenFilesBudget();

// A directory the user named, held open: names below it are looked up
// through it, whatever later happens to its path.
std::shared_ptr<const HeldDirectory> HoldNamedDirectory(const std::string &directoryPath);

// How opening a directory inside a held one ended.
enum class BeneathOutcome {
    Opened,
    Link,         // a symbolic link has the name: never followed
    NotDirectory, // something else has the name
    Failed,       // systemError says why (a name that is "", "." or ".." or holds a separator: EINVAL)
};
struct DirectoryBeneath {
    BeneathOutcome outcome = BeneathOutcome::Opened;
    std::shared_ptr<const HeldDirectory> directory; // held open, when Opened
    bool made = false;   // it was missing and has been made
    int systemError = 0; // for Failed
};
// The directory `name` inside `parent`, opened relative to parent's handle
// without following a link (on POSIX: openat with O_NOFOLLOW | O_DIRECTORY),
// and made first when it is missing and make is set; a directory made is
// flushed to disk as an output's name is. Outputs whose looks go through the
// result land inside parent or nowhere, even when a path on the way is
// swapped for a link meanwhile.
DirectoryBeneath OpenDirectoryBeneath(const std::shared_ptr<const HeldDirectory> &parent, const std::string &name,
                                      bool make);

// How putting an output in place ended.
enum class Placement {
    Placed,
    // The name holds something else than expected: a file appeared where
    // none was, or the expected file was replaced, rewritten or removed.
    // Nothing was changed; the output may be put in place again later.
    TargetChanged,
};

// What a replacement could not keep of the file it replaced.
struct PlacementReport {
    // The replaced file had other names (hard links): they keep the old contents.
    bool brokeHardLinks = false;
    // The replaced file's owner or group could not be given to the new one.
    bool ownerNotKept = false;
};

// When an output's bytes must be on disk: as each write returns (an output
// on its own), or only by the time it is put in place, so that outputs written
// one after another can go to the disk together (see WholeOutputGroup).
enum class DiskWrites { AsWritten, BeforeNaming };

// The platform's state of an output being written.
struct PlatformOutput;
struct PlatformOutputDeleter {
    void operator()(PlatformOutput *output) const;
};

// A new file for an output. Its bytes go to a file without a name (on Linux)
// or to a temporary file that the system removes when the writer ends (on
// Windows) in the target's directory; nothing appears at the target before
// PutInPlace, and a file that is never put in place leaves nothing behind.
// A replacement gets the permission bits of the file it replaces before any
// byte is written.
//
// It is made at the protection test, before any data is known: making it (on
// Windows, a trial file that is gone at once) is what tells whether the
// directory takes new files. Any other failure to make it is raised by the
// first Write, where creating the output fails.
class OutputFile {
public:
    explicit OutputFile(const OutputLook &look, DiskWrites diskWrites = DiskWrites::AsWritten);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // The target's directory takes no new files, or the name is an untrusted
    // link: the output counts as protected.
    bool DirectoryRefusesWrites() const { return directoryRefusesWrites_; }
    // Writes all bytes of head, then of data, in one call where the system allows.
    void Write(const void *head, std::size_t headSize, const void *data, std::size_t dataSize);
    void Write(const void *data, std::size_t count) { Write(nullptr, 0, data, count); }
    // Writes count bytes at offset, the file growing as needed.
    void WriteAt(std::uint64_t offset, const void *data, std::size_t count);
    // Makes the new file hold the open input's bytes by sharing its blocks,
    // where the file system can (FICLONE on btrfs and XFS); false, with the
    // output still empty, where it cannot. Only before any Write.
    bool CloneOf(const InputFile &input);
    // Waits until what was written is on disk (PutInPlace does it when it
    // was not done).
    void Flush();
    // Sends many outputs to the disk at once where the system can (once per
    // file system, not once per file); otherwise starts sending each, and its
    // Flush waits for it. Called before any of them gets its name, so that
    // none is named before it is whole.
    static void FlushTogether(const std::vector<OutputFile *> &files);
    // Flushes the file to disk and gives it the target's name: over the file
    // at look.target when that is still exactly `expected`, or as a new name
    // when `expected` is empty (refused if the name exists). Otherwise
    // changes nothing and returns TargetChanged. Where the system can swap
    // two names at once (Linux), the replaced file is checked once more after
    // the swap, and swapped back when it had changed. An untrusted link
    // raises "File access denied".
    Placement PutInPlace(const OutputLook &look, const std::optional<FileIdentity> &expected);
    // The same, for an output that must not be there yet or must still be
    // the file the look found.
    Placement PutInPlace(const OutputLook &look)
    {
        return PutInPlace(look, look.exists ? std::optional<FileIdentity>(look.identity) : std::nullopt);
    }
    // What the last placement over an existing file could not keep.
    const PlacementReport &Report() const { return report_; }

private:
    void Create();
    void RaiseAndDiscard(int systemError);

    std::unique_ptr<PlatformOutput, PlatformOutputDeleter> platform_;
    OutputLook look_;      // what the output test found
    int deferredCode_ = 0; // the I/O error in making the file, raised by Write
    int deferredSystemError_ = 0; // the system's error behind it, 0 when none
    bool directoryRefusesWrites_ = false;
    bool flushed_ = false;
    PlacementReport report_;
};

// The outputs this process has put in place, so that a run can tell an
// output it wrote itself from one that was there before it started.
struct PlacedOutput {
    std::string target;
    FileIdentity identity; // device and file number of the new file
    PlacementReport report;
};
const std::vector<PlacedOutput> &OutputsPlacedSoFar();
// The look found a file that this process put in place earlier: as the
// since-th output (an index into OutputsPlacedSoFar()) or later.
bool WrittenThisRun(const OutputLook &look, std::size_t since = 0);

// Something was made at path by other means than an output (a directory,
// say): the directory that holds it is flushed as for an output, so that the
// new name survives a crash along with what is put below it.
void NameMadeAt(const std::string &path);

// Directories that received outputs are flushed to disk so that the new
// names survive a crash. Normally each right after its output; while a
// DirectoryFlushBatch exists, each directory once, when the batch ends.
class DirectoryFlushBatch {
public:
    DirectoryFlushBatch();
    ~DirectoryFlushBatch();
    DirectoryFlushBatch(const DirectoryFlushBatch &) = delete;
    DirectoryFlushBatch &operator=(const DirectoryFlushBatch &) = delete;

private:
    bool outermost_; // a batch inside another leaves the flushing to the outer one
};

// The writers of one file (every bkbin and disk window changing an image)
// take turns: the lock is on the directory that holds the file, taken for
// the whole of reading, changing and putting the new file in place, and let
// go when it is destroyed or when the process ends, however it ends. A
// replacement's last steps (swap, check, removal of the old file) then never
// meet another writer's, so no finished write can come out under a
// temporary name. Where the system has no such lock, Held() is false and the
// writers rely on the check after the swap alone.
class WriterLock {
public:
    explicit WriterLock(const std::string &filePath);
    ~WriterLock();
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

    bool Held() const { return handle_ >= 0; }
    // Another writer kept the lock for longer than a writer ever needs (one
    // that is stopped, say): nothing may be written.
    bool TimedOut() const { return timedOut_; }

private:
    std::intptr_t handle_ = -1;
    bool timedOut_ = false;
};

// A temporary file that a writer of target left beside it when it was stopped
// between naming its file and finishing ("." + name + "." + its process id +
// "." + number + ".tmp", of a process that no longer runs).
struct StrayTempFile {
    std::string path;
    // Removed: it was no newer than the target, so it held an old version or
    // a write that never finished. Kept: it is newer than the target and
    // may hold a version the target lacks; the user compares and removes it.
    bool removed = false;
};
// Finds and clears the temporary files writers of target left; to be called
// while holding target's WriterLock, when no writer of ours is at work on it.
std::vector<StrayTempFile> ClearStrayTempFiles(const std::string &target);
