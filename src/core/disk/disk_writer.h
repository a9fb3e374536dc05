#pragma once

// Changing the files on a disk image in memory: one writer per disk system
// that can be written, all behind one interface. A writer changes the image
// only when a step succeeds whole; a refused step leaves it as it was.

#include "disk_image.h"
#include "typed_reason.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace disk {

// A file to be put on a disk: its name there, load address and data.
struct FileToAdd {
    std::string name; // UTF-8
    std::uint16_t address = 01000;
    std::vector<std::uint8_t> data;
};

enum class StepOutcome {
    Done,
    NameTooLong,        // detail: the longest name the system takes
    NameHasNoCode,      // detail: the character
    NameInvalid,        // empty, or not a name the system can hold
    Exists,             // a file of that name is there and replacing was not asked for
    IsDirectory,        // a directory has the name
    NotFound,           // nothing on the disk has the path
    NotDirectory,       // a file stands where a directory must be
    DirectoryNotEmpty,
    Protected,          // removed only when forced
    NoSpace,            // detail: blocks needed and free
    CatalogueFull,
    TooLargeForSystem,  // detail: the largest size the system keeps
    NoDirectoryNumber,  // every directory number is taken
    DosDirectory,       // the path is or goes through a directory in the DOS layout, which is read but not written
    AddedThisRun,       // a file of that name was added by an earlier step of the same edit: never replaced
    NameTaken,          // a rename's new name is that of another file in the directory
    IntoItself,         // a directory would move into itself or a directory below it
    FlagNotKept,        // detail: the flag or field the entry has no room for ("MK-DOS keeps no hidden flag")
};

// What an edit of an entry changes besides its data: each part given is set.
struct EntryChange {
    std::optional<std::string> newPath = std::nullopt;   // a new name, or a move into another directory of the same disk
    std::optional<std::uint16_t> address = std::nullopt; // a file's load address
    std::optional<bool> isProtected = std::nullopt;
    std::optional<bool> hidden = std::nullopt;
};

struct StepResult {
    StepOutcome outcome = StepOutcome::Done;
    Reason why; // none: the outcome's own reason (StepReason)
};

// Which flags a change may set on an entry of a system's disks.
struct FlagsKept {
    bool isProtected = false;
    bool hidden = false;
};

// Why a step was refused, without the path: its own reason, or the outcome's.
Reason StepReason(const StepResult &result);
std::string StepText(const StepResult &result); // in English

class DiskWriter {
public:
    virtual ~DiskWriter() = default;
    // Adds a file to the directory at the path ("" for the top); replace lets
    // it take the place of a file with the same name that was on the disk
    // before this writer was opened (never one an earlier step added).
    virtual StepResult Add(const std::string &directory, const FileToAdd &file, bool replace) = 0;
    // Removes a file, or a directory that holds nothing; a protected file only when forced.
    virtual StepResult Delete(const std::string &path, bool force) = 0;
    virtual StepResult MakeDirectory(const std::string &path) = 0;
    // Renames or moves an entry, sets a file's address or flags: all of the
    // change or none of it.
    virtual StepResult Change(const std::string &path, const EntryChange &change) = 0;
};

// A name for a disk in BK codes, or why it cannot be one: empty, holding '/'
// or blanks at either end (which the catalogue would lose), a character
// with no code, or more codes than longest (tooLong says what the system
// takes: FileNameLimit and its kin).
struct DiskName {
    std::vector<std::uint8_t> codes;
    StepResult refusal; // Done when the name can be written
};
DiskName EncodeDiskName(const std::string &utf8, std::size_t longest, const Reason &tooLong);

// A path given on a command line as its names, outermost first; empty for the top.
std::vector<std::string> PathNames(const std::string &path);

} // namespace disk
