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

    // Files of the computer
    SystemWords,               // %1: the system's own words for an error
    // The system's errors the catalogue words itself (errno on POSIX)
    ErrorNoSuchFile,
    ErrorPermissionDenied,
    ErrorNotPermitted,
    ErrorNoSpace,
    ErrorQuotaExceeded,
    ErrorReadOnlyFileSystem,
    ErrorInputOutput,
    ErrorIsDirectory,
    ErrorNotDirectory,
    ErrorFileExists,
    ErrorNameTooLong,
    ErrorLinkLoop,
    ErrorTooManyOpenFiles,
    ErrorFileTooLarge,
    ErrorBusy,
    // The file layer's own I/O errors (IoCode)
    IoFileNotFound,
    IoInvalidFilename,
    IoTooManyOpenFiles,
    IoAccessDenied,
    IoReadBeyondEnd,
    IoDiskFull,
    IoInvalidNumericInput,
    IoErrorNumbered,           // %1: the code
    InputIsDirectory,
    InputNotRegular,
    InputCannotBeRead,
    InputTooLarge,             // %1: its size, %2: the limit
    HeaderTooShort,            // %1: the file's size, %2: the header's
    HeaderTooLarge,            // %1: the file's size, %2: the most a BK-BIN file holds
    HeaderAtLeastTooLarge,     // the same, when only part of the size is known
    HeaderLengthMismatch,      // %1: the size the header says, %2: the file's
    HeaderValid,
    OutputExists,              // %1: the output
    OutputKeptChanging,        // %1
    OutputUntrustedLink,       // %1
    OutputDanglingElsewhere,   // %1, %2: where the link leads
    OutputWrittenThisRun,      // %1
    OutputWrittenThisRunFrom,  // %1, %2: the input it was written from
    OutputIsInput,             // %1
    OutputLinkNotFollowed,     // %1

    // A conversion of one file (ProcessFile) not done
    ConversionRefused,
    ConversionSkipped,
    ConversionEmptyName,
    ConversionOutputProtected, // %1: the output
    ConversionInputProtected,
    ConversionAddressTooLarge,
    ConversionInputChanged,
    ConversionOutputIsInput,
    // What a conversion warns of
    ResultTooLarge,            // %1: the output, %2: its size, %3: the size no BK-BIN file reaches
    ReplacedBreakingHardLinks,
    ReplacedWithoutOwner,
    // A temporary file a stopped writer left beside a file
    StrayRemoved,              // %1: the file
    StrayKept,                 // %1: the file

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

    // A disk image as a whole
    GeometryEmpty,
    Geometry800,               // %1: bytes
    Geometry400,               // %1
    GeometryBlocks,            // %1, %2: sectors
    GeometryPartSector,        // %1, %2: whole sectors, %3: bytes of one more
    GeometryNotBlocks,         // %1
    GeometryTooLarge,          // %1
    ImageNotADiskImage,        // %1: the geometry
    ImageOnlyRead,             // %1: the geometry
    ImageNoKnownSystem,        // %1: the geometry
    ImageNotStandardSize,      // %1: the geometry
    ImageNoSystemFound,
    DestinationNotDirectory,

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
    ProblemExtendsPastImage,              // %1: the byte its data runs to, %2: the image's size
    ProblemCutByImageEnd,                 // %1: bytes there, %2: its size
    ProblemSharesBlocksWith,              // %1: the other path
    ProblemSharesBlocksWithCatalogue,
    ProblemHeaderCountsEntries,           // %1: the header's count, %2: found
    ProblemHeaderCountsBlocks,            // %1, %2
    ProblemHeaderCountsSectors,           // %1, %2
    ProblemRecordsUsedBlocks,             // %1: recorded, %2: what the files make it
    ProblemRecordsFreeBlocks,             // %1, %2
    ProblemRecordsFirstFreeBlock,         // %1, %2
    ProblemRecordsFreeAfterLastFile,      // %1, %2
    ProblemMoreFreeThanTheDisk,           // %1: free, %2: the disk's blocks
    ProblemUndecodableName,               // %1: the code, in octal
    ProblemBlankName,
    ProblemNameTakenTwice,
    ProblemUnsafeName,                    // %1: why
    ProblemNameIsDotOrDots,               // %1: the name
    ProblemNameHoldsFatRejected,          // %1: the character
    ProblemDirectoryInsideItself,         // %1: its number
    ProblemDirectoryDefinedAgain,         // %1: its number
    ProblemInMissingDirectory,            // %1: its number
    ProblemEntryAfterCatalogueEnd,        // %1: the entry, counted from 1
    ProblemEntryAfterRootEnd,             // %1: the entry, counted from 1
    ProblemCatalogueWithoutEnd,           // %1: entries read
    ProblemNestsTooDeepUnread,            // %1: levels
    ProblemDeletedSpacePastImage,         // %1 to %2: its blocks
    ProblemDeletedSpaceOverCatalogue,     // %1 to %2: its blocks
    ProblemDeletedSpaceOverFile,          // %1 to %2: its blocks, %3: the file
    ProblemCatalogueBlockUnnumbered,      // %1: the block
    ProblemFatPastImage,
    ProblemRootPastImage,
    ProblemDirectoryLeadsBack,            // %1: the cluster
    ProblemDirectoryWithoutClusters,
    ProblemEmptyFileHasCluster,           // %1: the cluster
    ProblemNoClustersForByte,             // %1: 1
    ProblemNoClustersForBytes,            // %1: the size
    ProblemChainOutsideVolume,            // %1: the cluster
    ProblemChainLoops,                    // %1: the cluster
    ProblemChainCrosses,                  // %1: the other path, %2: the cluster
    ProblemClusterPastImage,              // %1: the cluster
    ProblemChainIntoFreeCluster,          // %1: the cluster, %2: how far it went
    ProblemChainIntoBadCluster,           // %1: the cluster, %2: how far it went
    ProblemChainPastSize,                 // %1: the next cluster
    ProblemChainEndsEarly,                // %1: the cluster, %2: how far it went
    ChainLengthOfNeeded,                  // %1 of %2 clusters
    ChainLengthOneCluster,                // %1: 1
    ChainLengthClusters,                  // %1
    ProblemFatCopyPastImage,              // %1: the copy
    ProblemFatCopyDiffersAtCluster,       // %1: the copy, %2: 1, %3: the cluster
    ProblemFatCopyDiffersAtClusters,      // %1: the copy, %2: clusters, %3: the first
    ProblemLostCluster,                   // %1: 1, %2: the cluster
    ProblemLostClusters,                  // %1: clusters, %2: the first
    ProblemDirectoryNumberTwice,          // %1: the number
    ProblemNestsTooDeep,                  // %1: levels
    ProblemInMissingNumberedDirectory,    // %1: the number
    ProblemInDirectoryLoop,
    ProblemNoFatParameterBlock,
    ProblemRad50Undecodable,
    ProblemOverDirectoryBlocks,
    ProblemPastImageEnd,
    ProblemSegmentPastImage,              // %1: the segment
    ProblemSegmentUnknownStatus,          // %1: the segment, %2: the status
    ProblemFirstSegmentInvalid,
    ProblemSegmentBeyondTotal,            // %1: the segment, %2: the segments
    ProblemSegmentsLoop,                  // %1: the segment
    ProblemIntegrityByteWrong,
    ProblemSectorCountDiffers,            // %1: its count, %2: its geometry's
    ProblemGeometryDiffers,               // %1/%2/%3: cylinders, heads, sectors
    ProblemLogicalDiskCut,                // %1: blocks there, %2: its blocks
    ProblemPartitionTable,                // %1: what
    TableBlockPastImage,
    TableGeometryZero,                    // %1 cylinders, %2 heads, %3 sectors
    TableTooManyHeads,                    // %1: heads, %2: what a start word can name
    TableNoLogicalDisks,
    TableCountTooLarge,                   // %1: counted, %2: the most
    ProblemLogicalDisk,                   // %1: the number, %2: what
    LogicalDiskHeadMissing,               // %1: head, %2: the drive's heads
    LogicalDiskStartsPastDisk,            // %1: block, %2: the disk's blocks
    LogicalDiskEndsPastDisk,              // %1: block, %2: the disk's blocks
    LogicalDiskCoversTable,
    LogicalDiskNoBlocks,
    LogicalDiskOverlaps,                  // %1: the other
    // Why a disk system cannot read the catalogue at all (DiskCatalogue::unreadable)
    UnreadableNoRoomForCatalogue,         // %1: the first file block
    UnreadableFirstCatalogueBlock,

    Count // not a reason: how many codes there are
};

// The English pattern of the code; "" for None.
const char *ReasonPattern(ReasonCode code);
// The context under which the windows' translations file the patterns.
inline constexpr const char *kReasonContext = "Reason";
// Every code but None, in order, for the check that each has its texts.
std::span<const ReasonCode> EveryReasonCode();
