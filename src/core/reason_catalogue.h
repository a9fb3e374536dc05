#pragma once

// Every reason the program gives in words, by code, each with its English
// pattern in reason_catalogue.cpp: one home for each text. %1, %2, ... stand
// for the reason's arguments; where a reason holds another ("not a name the
// disk can hold: %1"), the inner one's text is its last argument.

#include <span>

enum class ReasonCode {
    None,

    // Lists of names
    OneName,                   // %1
    NameAndName,               // %1: the last name, %2: those before it
    NameCommaName,             // %1: the next name, %2: those before it

    // A name in BK codes
    NameNotUtf8,
    NameHasCharacterWithoutCode,      // the character cannot be shown
    NameHasCharacterWithoutCodeShown, // %1: the character
    NameLongerThanTape,
    NameEmpty,
    NameSlashOrBlankAtEnds,
    NameDotsNotFat,
    NameCharacterFatRejects,   // %1: the character
    NameStartsWithDirectoryMark,
    FileNameLimit,             // %1: system, %2: characters
    FileNameWithExtensionLimit, // %1: system, %2: characters of the name, %3: of the extension
    DirectoryNameLimit,        // %1: system, %2: characters

    // A step of a change refused (the path is said beside it)
    StepNameTooLong,           // %1: the system's limit
    StepNameHasNoCode,         // %1: why
    StepNameInvalid,           // %1: why
    StepNameInvalidPlain,
    StepExists,
    StepIsDirectory,
    StepNotFound,
    StepNotDirectory,
    StepDirectoryNotEmpty,
    StepProtected,
    StepNoSpaceClusters,       // %1 needed, %2 free
    StepNoSpaceBlocks,         // %1 needed, %2 the largest free run
    StepCatalogueFull,
    StepCatalogueFullEntries,  // %1: entries the catalogue holds
    StepRootDirectoryFull,     // %1: entries the root holds
    StepHoleNeedsEntry,
    StepFileTooLarge,          // %1: system, %2: the largest size, in bytes with thousands marked
    StepNoDirectoryNumber,
    StepDosDirectory,
    StepNameTaken,
    StepIntoItself,
    StepNoHiddenFlag,          // %1: system
    StepDirectoryNoProtectedFlag, // %1: system
    StepDirectoryNoFlags,      // %1: system
    StepLogicalDiskNoFlag,
    StepAddedThisRun,

    // A whole change of an image refused
    EditUnknownSystem,
    EditReadOnlySystem,        // %1: the disk's system, %2: the writable ones
    EditInconsistent,
    EditFaultAfterChange,
    EditImageChanged,
    EditImageProtected,
    EditNotAHardDisk,          // %1: the logical disk asked for
    EditNoSuchLogicalDisk,     // %1
    EditNoLogicalDiskAtTop,
    EditNoLogicalDiskFor,      // %1: the path
    EditLogicalDiskProtected,  // %1
    EditLogicalDiskCut,        // %1
    EditLogicalDiskMisplaced,  // %1
    EditImageBusy,
    EditChangedImageUnreadable, // %1: the system it was

    // A new image refused
    CreateNotWritable,         // %1: system, %2: the writable ones
    CreateBadSize,
    CreateLabelTooLong,        // %1: system, %2: characters
    CreateBadLabel,            // %1: why
    CreateLabelNotKept,        // %1: system
    CreateNoBootDisks,         // %1: system, %2: the systems whose boot disks are made
    CreateOtherSystem,         // %1: the system disk's system, %2: the one asked for
    CreateNotASystemDisk,      // %1: why
    CreateBootNotPlaced,       // %1: why
    CreateSystemFilesNotWritten,
    CreateNoLongerReads,       // %1: the system
    CreateSystemFileMoved,     // %1: the file, %2: the block it would lie at, %3: the block it must lie at
    CreateDiskProblem,         // %1: what check found

    // A deletion planned whole
    DeleteProtectedFile,       // %1: the file
    DeleteOneProtectedBelow,   // %1: the directory
    DeleteProtectedBelow,      // %1: the directory, %2: how many

    // A file extracted from a disk
    RawTooLarge,
    RawNoAddress,
    OutputNotDirectory,        // %1: the part of the path
    OutputLinkInPath,          // %1: the part of the path
    OutputIsDirectory,         // %1: the output
    OutputFailed,              // %1: the output, %2: the system's words

    // Why a disk does not start
    BootNoBootBlock,
    BootSystemFileMissing,     // %1: the file
    BootSystemFileMisplaced,   // %1: the file, %2: where it must lie

    // What is wrong on a disk (DiskProblem)
    // (each problem's code comes here)

    Count // not a reason: how many codes there are
};

// The English pattern of the code; "" for None.
const char *ReasonPattern(ReasonCode code);
// The context under which the windows' translations file the patterns.
inline constexpr const char *kReasonContext = "Reason";
// Every code but None, in order, for the check that each has its texts.
std::span<const ReasonCode> EveryReasonCode();
