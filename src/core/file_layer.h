#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The program's file operations. Every failure of an open file raises
// EInOutError (in_out_error.h); the tests and looks below never fail.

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
// The attribute word of an existing file, -1 when it cannot be read. On POSIX
// a file the user may not write, or without its owner's write bit, is
// read-only; a directory has Directory, anything else that is not a regular
// file has System.
int FileGetAttr(const std::string &path);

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

// What an output path holds, looked at once before the output is written.
struct OutputLook {
    // Where the new file goes: the path itself, or the file a symbolic link
    // names (a link, dangling or not, stays a link).
    std::string target;
    bool exists = false;      // something that is not a directory is there
    bool isDirectory = false; // a directory is there: no file can take its place
    int attributes = 0;       // attribute word of what exists, -1 when unreadable
    FileIdentity identity;    // of what exists
    unsigned mode = 0;        // permission bits of what exists (POSIX)
    unsigned owner = 0;       // its owner and group (POSIX)
    unsigned group = 0;
};
OutputLook LookAtOutput(const std::string &path);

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
    // Reads exactly count bytes; fewer raise "Read beyond end of file".
    void Read(void *buffer, std::size_t count);
    void Close();

private:
    std::intptr_t handle_;
    FileIdentity identity_;
};

// How putting an output in place ended.
enum class Placement {
    Placed,
    // The name holds something else than expected: a file appeared where
    // none was, or the expected file was replaced, rewritten or removed.
    // Nothing was changed; the output may be put in place again later.
    TargetChanged,
};

// A new file for an output. Its bytes go to a file without a name (on Linux)
// or to a temporary file that the system removes when the writer ends (on
// Windows) in the target's directory; nothing appears at the target before
// PutInPlace, and a file that is never put in place leaves nothing behind.
// A replacement gets the permission bits of the file it replaces before any
// byte is written.
//
// It is made at the protection test, before any data is known: making it is
// what tells whether the directory takes new files. Any other failure to make
// it is raised by the first Write, where creating the output fails.
class OutputFile {
public:
    explicit OutputFile(const OutputLook &look);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // The target's directory takes no new files (POSIX): the output counts as protected.
    bool DirectoryRefusesWrites() const { return directoryRefusesWrites_; }
    // Writes all bytes of head, then of data, in one call where the system allows.
    void Write(const void *head, std::size_t headSize, const void *data, std::size_t dataSize);
    void Write(const void *data, std::size_t count) { Write(nullptr, 0, data, count); }
    // Flushes the file to disk and gives it the target's name: over the file
    // at look.target when that is still exactly `expected`, or as a new name
    // when `expected` is empty (refused if the name exists). Otherwise
    // changes nothing and returns TargetChanged.
    Placement PutInPlace(const OutputLook &look, const std::optional<FileIdentity> &expected);
    // The same, for an output that must not be there yet or must still be
    // the file the look found.
    Placement PutInPlace(const OutputLook &look)
    {
        return PutInPlace(look, look.exists ? std::optional<FileIdentity>(look.identity) : std::nullopt);
    }

private:
    void Create();
    void Discard() noexcept;
    void GiveModeOf(const OutputLook &look);

    std::intptr_t handle_;
    OutputLook look_;        // what the output test found
    int deferredError_ = 0;  // the system's error in making the file, raised by Write
    bool directoryRefusesWrites_ = false;
    std::string namedTemp_;  // when the file has a temporary name of its own
    bool flushed_ = false;
    unsigned modeGiven_ = 0; // what the file has been given so far
    unsigned ownerGiven_ = ~0u;
    unsigned groupGiven_ = ~0u;
};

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
