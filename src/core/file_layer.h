#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The program's file operations. Every failure of an open file raises
// EInOutError (in_out_error.h); the two tests below never fail.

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

// A file opened for reading only; others may still read and write it.
class InputFile {
public:
    explicit InputFile(const std::string &path);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    std::uint64_t Size() const;
    // Reads exactly count bytes; fewer raise "Read beyond end of file".
    void Read(void *buffer, std::size_t count);
    void Close();

private:
    std::intptr_t handle_;
};

// A file being created or replaced. The bytes go to a temporary file beside
// the target, which Close() flushes to disk and renames into place in one
// step; until then the target is untouched, and a file that is never closed
// successfully is removed, so a failure leaves the target exactly as it was.
// A replaced target keeps its permission bits.
class OutputFile {
public:
    explicit OutputFile(const std::string &path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Writes all count bytes or raises.
    void Write(const void *data, std::size_t count);
    void Close();

private:
    void Discard() noexcept;

    std::intptr_t handle_;
    std::string targetPath_;
    std::string tempPath_;
};
