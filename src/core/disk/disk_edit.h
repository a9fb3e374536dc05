#pragma once

// Changing a disk image file safely. Every call reads the image once, makes
// all its changes in memory, checks the result and puts the new image in
// place of the old once, whole: the file holds the old image or the new one
// and never anything between. An image that check finds inconsistent is not
// written, nor is one that changed after it was read.

#include "bkbin_format.h"
#include "disk_image.h"
#include "disk_writer.h"
#include "in_out_error.h"
#include "process_result.h"
#include "whole_output.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class InputFile;

namespace disk {

// --- Making a blank image ---

struct BlankImageRequest {
    const DiskSystem *system = nullptr; // a writable one; none: the first writable system
    std::size_t imageSize = kImageSize800;
    std::string label; // UTF-8; only where the system keeps one
};

enum class CreateOutcome {
    Written,
    Exists,          // a file is there and replacing was not asked for
    Unwritten,       // whole.ending says why: a link, a file that kept changing, ...
    NotWritable,     // the system is one this program only reads
    BadSize,         // not 800 or 400 KB
    BadLabel,        // why says why
    LabelNotKept,    // the system keeps no label
    Failed,          // failure: the I/O error
    // A boot disk (boot_disk.h):
    NoBootDisks,     // the system disk's system is not one whose boot disks this program makes
    OtherSystem,     // the system disk's system is not the one asked for
    NotASystemDisk,  // the system disk does not start
    BootNotPlaced,   // the new disk would not start as the system disk does
};

struct CreateResult {
    CreateOutcome outcome = CreateOutcome::Written;
    Reason why;              // why it was refused (CreateReason)
    std::string detail;      // for Failed: what failed
    WholeOutputResult whole; // for Exists and Unwritten
    IoFailure failure;       // for Failed

    // A new image refused before anything was written.
    static CreateResult Refused(CreateOutcome outcome, Reason why)
    {
        CreateResult result;
        result.outcome = outcome;
        result.why = std::move(why);
        return result;
    }
};

// A blank, formatted image in memory; nothing, with the reason, when the request cannot be met.
std::optional<DiskImage> BlankImage(const BlankImageRequest &request, CreateResult &refusal);
// Writes a blank image to a new file (over an existing one only with replace).
CreateResult CreateImage(const std::string &path, const BlankImageRequest &request, const WholeOutputRules &rules);
// Writes a new image made in memory as CreateImage writes a blank one.
CreateResult WriteNewImage(const std::string &path, const DiskImage &image, const WholeOutputRules &rules);

// --- Editing an image ---

enum class EditStepKind { Add, Delete, MakeDirectory, Change };

struct EditStep {
    EditStepKind kind = EditStepKind::Add;
    std::string path;   // Add: the directory to add to ("" for the top); otherwise the entry
    FileToAdd file;     // Add only
    bool force = false; // Add: replace a file of that name; Delete: remove a protected file
    EntryChange change = {}; // Change only
};

enum class EditOutcome {
    Written,          // at least one step was done and the new image put in place
    NothingChanged,   // every step was refused, or one of all-or-nothing steps: the image was not written
    NoImage,          // look: no regular file at the path
    Unreadable,       // detail: why the image could not be read, or failure: the I/O error
    UnknownSystem,    // no known disk system on it
    ReadOnlySystem,   // a system this program only reads: systemName says which
    Inconsistent,     // problems: what check found before any change
    FaultAfterChange, // problems: what check found in the changed image, which was not written
    ImageChanged,     // the image changed after it was read: not written, so nothing is lost
    ImageProtected,   // the image file, or its directory, may not be written
    WriteFailed,      // failure: the I/O error
    // A logical disk of a hard-disk image (hard_disk_edit.h); detail: its number.
    NotAHardDisk,         // a logical disk was named in an image that has none
    NoSuchLogicalDisk,    // the partition table has no logical disk of that number
    LogicalDiskProtected, // the table marks it write-protected
    LogicalDiskCut,       // the image ends inside it: it is only read
    LogicalDiskMisplaced, // the table places it wrongly (outside the disk, over another): problems say how
    ImageBusy,        // another writer kept the image's writers' lock: nothing was read or written
};

struct EditResult {
    EditOutcome outcome = EditOutcome::Written;
    std::string systemName;
    std::string detail; // Unreadable, WriteFailed: what; a logical disk's outcome: its number
    Reason why;         // where the refusal has words of its own (EditReason)
    InputLook look;    // what was found at the image's path
    IoFailure failure; // for Unreadable and WriteFailed after an I/O error
    std::vector<DiskProblem> problems;
    std::vector<DiskProblem> leftAlone; // found before, harmless, not repaired (space nothing owns)
    std::vector<StepResult> steps;      // one a step, when the steps were tried
    bool cloned = false; // a hard disk's new image shares the old one's unchanged blocks
    // Temporary files an earlier writer of the image, since stopped, left beside it.
    std::vector<StrayTempFile> strays;
    // What the new image file could not keep of the old one (Written only).
    PlacementReport placement;
};

// Which flags of an entry a change may set on its system's disks: none on a
// directory or a logical disk, and on a file those its system keeps.
FlagsKept ChangeableFlags(const DiskSystem *system, const DiskEntry &entry);

// Opens the writer of a catalogue's system; nothing for a system that is only read.
using WriterOpener = std::function<std::unique_ptr<DiskWriter>(const DiskSystem *, DiskImage &)>;
std::unique_ptr<DiskWriter> OpenDiskWriter(const DiskSystem *system, DiskImage &image);

// How the steps of one edit go together: each on its own (a refused step
// leaves the others done), or all or nothing (one refused step and nothing
// is written: a deletion planned whole).
enum class EditSteps { EachOnItsOwn, AllOrNothing };

// The steps applied to an image in memory, with check before and after;
// the image is changed only when the outcome is Written.
EditResult EditInMemory(DiskImage &image, const std::vector<EditStep> &steps, const WriterOpener &open = OpenDiskWriter,
                        EditSteps together = EditSteps::EachOnItsOwn);

// What an edit does with an image file once it is open and its turn has come:
// it fills result (EditInMemory's, and what became of the file), and sets
// writing once it begins the new image.
using ImageFileEdit = std::function<void(InputFile &image, EditResult &result, bool &writing)>;
// The frame every edit of an image file shares: the path must name a regular
// file; writers of one image take turns (FileUnderEdit); an I/O error ends the
// edit Unreadable before the new image is begun and WriteFailed after.
// result.look and result.strays are filled here.
EditResult EditImageFile(const std::string &path, const ImageFileEdit &edit);

// The steps applied to an image file: read once, edited in memory, put in
// place once, all while holding the image's WriterLock, so that writers of
// one image take turns and each builds on the one before; temporary files a
// stopped writer left are cleared first (strays).
EditResult EditImage(const std::string &path, const std::vector<EditStep> &steps,
                     EditSteps together = EditSteps::EachOnItsOwn);

// The image file could be put in place as an edit does: it is not read-only
// (mode, attribute, or what the running user may do), and its folder and
// medium take new files. An edit of any other image ends ImageProtected.
bool ImageFileTakesEdits(const std::string &path);

// Why the image was not changed (Inconsistent and FaultAfterChange list
// their problems besides); none for Written, NothingChanged, NoImage (worded
// from look, as every missing input is), and Unreadable and WriteFailed
// (detail or failure say what).
Reason EditReason(const EditResult &result);
// Why no image was made, for an outcome other than Written, Exists and
// Unwritten (a whole output, worded as every other) and Failed.
Reason CreateReason(const CreateResult &result);
// Why the image was not changed or made, whatever the outcome: what was
// found at the path, an I/O error, or the reason above.
Reason EditFailure(const EditResult &result);
Reason CreateFailure(const CreateResult &result, const std::string &path);
// The same in English; for Unreadable, WriteFailed and Failed, detail.
std::string EditOutcomeText(const EditResult &result);
std::string CreateOutcomeText(const CreateResult &result);

// --- Files to add ---

struct HostFile {
    bool loaded = false;
    bool bkBin = false; // a BK-BIN file: its header gave the address and was left out
    // A ".bin" name whose header fails the test (TooLarge at 65,536 bytes and
    // more, as for every command): not loaded, since its header would become
    // data and its address be lost without a word.
    HeaderProblem invalidBkBin = HeaderProblem::None;
    std::uint16_t lengthField = 0; // the header's length field, for LengthMismatch
    // Why it was not loaded: no regular file there (look), too large (tooLarge,
    // size), or an I/O error (failure).
    InputLook look;
    bool tooLarge = false; // a plain file of kLargestImage bytes or more: no disk holds it
    std::uint64_t size = 0;
    IoFailure failure;
    FileToAdd file;
};

// A file from the computer's disk, read by the one reader of program files
// (program_file.h): a ".bin" name with a valid BK-BIN header brings its load
// address and data, and its name without ".bin"; a ".bin" name with an
// invalid header is refused (invalidBkBin says why) unless raw is asked for;
// any other file, and every file with raw, is taken as it is, at address
// (FileToAdd's default when none, as convert's), up to what a disk holds (the
// writers refuse what their system does not keep). name, when not empty, is
// the name on the disk.
// Why a file to add was not loaded.
Reason HostFileReason(const HostFile &host);

HostFile LoadFileToAdd(const std::string &hostPath, std::optional<std::uint16_t> address, const std::string &name,
                       bool raw = false);

} // namespace disk
