#pragma once

// A file read whole with the identity it had when it was opened, and its new
// version put in place only while it is still that very file. The converter's
// rewrite of its input and every edit of a disk image go through these, so
// that a version another program wrote meanwhile is never lost.

#include "file_layer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Reads an opened file from offset `from` on into `into`, which has room for
// exactly the rest of the size measured when it was opened, then closes it.
// A file that has become shorter meanwhile raises "Read beyond end of file".
void ReadToEnd(InputFile &input, std::span<std::uint8_t> into, std::uint64_t from = 0);

// A file's bytes and the identity it had when it was opened: the identity of
// exactly these bytes, which a replacement later compares with the file then
// at the name (ReplaceIfUnchanged).
template <typename Bytes>
struct WholeFile {
    Bytes bytes;
    FileIdentity identity;
};

// Reads an opened file whole, as large as it was measured when opened, and
// closes it. Bytes is any container made from a size with data() and size().
template <typename Bytes = std::vector<std::uint8_t>>
WholeFile<Bytes> ReadWholeFile(InputFile &input)
{
    WholeFile<Bytes> file{Bytes(static_cast<std::size_t>(input.Size())), input.Identity()};
    ReadToEnd(input, std::span<std::uint8_t>(file.bytes.data(), file.bytes.size()));
    return file;
}

// A file opened to be read, changed and written back, its writers taking
// turns: the writers' lock on it is taken first (WriterLock), temporary files
// a stopped writer left beside it are cleared, then the file is opened. Kept
// for the whole of reading, changing and putting the new version in place,
// so that each writer builds on the one before.
class FileUnderEdit {
public:
    explicit FileUnderEdit(const std::string &path);
    FileUnderEdit(const FileUnderEdit &) = delete;
    FileUnderEdit &operator=(const FileUnderEdit &) = delete;

    // Another writer kept the lock for longer than a writer ever needs: the
    // file was not opened and nothing may be written.
    bool Busy() const { return !input_; }
    // What an earlier writer, since stopped, left beside the file.
    const std::vector<StrayTempFile> &Strays() const { return strays_; }
    // The file opened; only when not Busy().
    InputFile &Input() { return *input_; }

private:
    WriterLock lock_;
    std::vector<StrayTempFile> strays_;
    std::optional<InputFile> input_;
};

// Puts newFile in place of the file `look` found at its name, only while that
// is still exactly the file that was read (asRead: same device, number, size
// and modification time). False, with nothing changed, when it is not.
bool ReplaceIfUnchanged(OutputFile &newFile, const OutputLook &look, const FileIdentity &asRead);

// The new version of a file that was read earlier, as an edit of a disk image
// writes it: the file must not be read-only (by its mode, its attribute, or
// what the running user may do), its directory must take new files, and it
// is replaced only while unchanged since it was read.
class FileRewrite {
public:
    // Looks at path; the new file is made only when the file is not read-only.
    explicit FileRewrite(const std::string &path, DiskWrites diskWrites = DiskWrites::AsWritten);
    FileRewrite(const FileRewrite &) = delete;
    FileRewrite &operator=(const FileRewrite &) = delete;

    // The file may not be rewritten: nothing may be written through NewFile().
    bool Protected() const { return !newFile_ || newFile_->DirectoryRefusesWrites(); }
    // Where the new version is written; only when not Protected().
    OutputFile &NewFile() { return *newFile_; }
    // ReplaceIfUnchanged over the file looked at.
    bool ReplaceIfUnchanged(const FileIdentity &asRead);
    // What the replacement could not keep of the old file.
    const PlacementReport &Report() const { return newFile_->Report(); }

private:
    OutputLook look_;
    std::optional<OutputFile> newFile_;
};
