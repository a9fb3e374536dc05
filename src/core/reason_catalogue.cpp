#include "reason_catalogue.h"

#include <array>
#include <cstddef>

// The windows' translation tool finds each pattern by this mark; here the
// mark is the pattern itself.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace {

struct Entry {
    ReasonCode code;
    const char *pattern;
};

// In the order of the codes, which the check below holds to.
constexpr Entry kCatalogue[] = {
    {ReasonCode::None, ""},

    {ReasonCode::OneName, "%1"},
    {ReasonCode::NameAndName, QT_TRANSLATE_NOOP("Reason", "%2 and %1")},
    {ReasonCode::NameCommaName, "%2, %1"},

    {ReasonCode::SystemWords, "%1"},
    {ReasonCode::ErrorNoSuchFile, QT_TRANSLATE_NOOP("Reason", "No such file or directory")},
    {ReasonCode::ErrorPermissionDenied, QT_TRANSLATE_NOOP("Reason", "Permission denied")},
    {ReasonCode::ErrorNotPermitted, QT_TRANSLATE_NOOP("Reason", "Operation not permitted")},
    {ReasonCode::ErrorNoSpace, QT_TRANSLATE_NOOP("Reason", "No space left on device")},
    {ReasonCode::ErrorQuotaExceeded, QT_TRANSLATE_NOOP("Reason", "Disk quota exceeded")},
    {ReasonCode::ErrorReadOnlyFileSystem, QT_TRANSLATE_NOOP("Reason", "Read-only file system")},
    {ReasonCode::ErrorInputOutput, QT_TRANSLATE_NOOP("Reason", "Input/output error")},
    {ReasonCode::ErrorIsDirectory, QT_TRANSLATE_NOOP("Reason", "Is a directory")},
    {ReasonCode::ErrorNotDirectory, QT_TRANSLATE_NOOP("Reason", "Not a directory")},
    {ReasonCode::ErrorFileExists, QT_TRANSLATE_NOOP("Reason", "File exists")},
    {ReasonCode::ErrorNameTooLong, QT_TRANSLATE_NOOP("Reason", "File name too long")},
    {ReasonCode::ErrorLinkLoop, QT_TRANSLATE_NOOP("Reason", "Too many levels of symbolic links")},
    {ReasonCode::ErrorTooManyOpenFiles, QT_TRANSLATE_NOOP("Reason", "Too many open files")},
    {ReasonCode::ErrorFileTooLarge, QT_TRANSLATE_NOOP("Reason", "File too large")},
    {ReasonCode::ErrorBusy, QT_TRANSLATE_NOOP("Reason", "Device or resource busy")},
    {ReasonCode::IoFileNotFound, QT_TRANSLATE_NOOP("Reason", "File not found")},
    {ReasonCode::IoInvalidFilename, QT_TRANSLATE_NOOP("Reason", "Invalid filename")},
    {ReasonCode::IoTooManyOpenFiles, QT_TRANSLATE_NOOP("Reason", "Too many open files")},
    {ReasonCode::IoAccessDenied, QT_TRANSLATE_NOOP("Reason", "File access denied")},
    {ReasonCode::IoReadBeyondEnd, QT_TRANSLATE_NOOP("Reason", "Read beyond end of file")},
    {ReasonCode::IoDiskFull, QT_TRANSLATE_NOOP("Reason", "Disk full")},
    {ReasonCode::IoInvalidNumericInput, QT_TRANSLATE_NOOP("Reason", "Invalid numeric input")},
    {ReasonCode::IoErrorNumbered, QT_TRANSLATE_NOOP("Reason", "I/O error %1")},
    {ReasonCode::InputIsDirectory, QT_TRANSLATE_NOOP("Reason", "is a directory")},
    {ReasonCode::InputNotRegular, QT_TRANSLATE_NOOP("Reason", "not a regular file")},
    {ReasonCode::InputCannotBeRead, QT_TRANSLATE_NOOP("Reason", "cannot be read")},
    {ReasonCode::InputTooLarge, QT_TRANSLATE_NOOP("Reason", "too large (%1 bytes; an input must be smaller than %2)")},
    {ReasonCode::HeaderTooShort, QT_TRANSLATE_NOOP("Reason", "not a BK-BIN file (%1 bytes, too short for the %2-byte header)")},
    {ReasonCode::HeaderTooLarge,
     QT_TRANSLATE_NOOP("Reason", "not a BK-BIN file (%1 bytes, more than the %2 a BK-BIN file may hold)")},
    {ReasonCode::HeaderAtLeastTooLarge,
     QT_TRANSLATE_NOOP("Reason", "not a BK-BIN file (at least %1 bytes, more than the %2 a BK-BIN file may hold)")},
    {ReasonCode::HeaderLengthMismatch, QT_TRANSLATE_NOOP("Reason", "not a BK-BIN file (header says %1 bytes, file holds %2)")},
    {ReasonCode::HeaderValid, QT_TRANSLATE_NOOP("Reason", "a valid BK-BIN file")},
    {ReasonCode::OutputExists, QT_TRANSLATE_NOOP("Reason", "output %1 exists")},
    {ReasonCode::OutputKeptChanging, QT_TRANSLATE_NOOP("Reason", "output %1 kept changing while it was written; left alone")},
    {ReasonCode::OutputUntrustedLink,
     QT_TRANSLATE_NOOP("Reason", "output %1 is a link planted by another user in a shared directory; not followed")},
    {ReasonCode::OutputDanglingElsewhere,
     QT_TRANSLATE_NOOP("Reason", "output %1 is a dangling link to %2 outside its directory")},
    {ReasonCode::OutputWrittenThisRun, QT_TRANSLATE_NOOP("Reason", "output %1 was written in this run")},
    {ReasonCode::OutputWrittenThisRunFrom, QT_TRANSLATE_NOOP("Reason", "output %1 was written from %2 in this run")},
    {ReasonCode::OutputIsInput, QT_TRANSLATE_NOOP("Reason", "output %1 is the input itself, which is never written over")},
    {ReasonCode::OutputLinkNotFollowed, QT_TRANSLATE_NOOP("Reason", "output %1 is a symbolic link; not followed")},

    {ReasonCode::ConversionRefused, QT_TRANSLATE_NOOP("Reason", "refused")},
    {ReasonCode::ConversionSkipped, QT_TRANSLATE_NOOP("Reason", "skipped: not a BK-BIN file name (NAME.bin, with no other .bin in it)")},
    {ReasonCode::ConversionEmptyName, QT_TRANSLATE_NOOP("Reason", "empty file name")},
    {ReasonCode::ConversionOutputProtected, QT_TRANSLATE_NOOP("Reason", "output %1 is write-protected or not accessible")},
    {ReasonCode::ConversionInputProtected, QT_TRANSLATE_NOOP("Reason", "write-protected or not accessible")},
    {ReasonCode::ConversionAddressTooLarge, QT_TRANSLATE_NOOP("Reason", "the load address is above 177777")},
    {ReasonCode::ConversionInputChanged, QT_TRANSLATE_NOOP("Reason", "changed after it was read; its new version was left as it is")},
    {ReasonCode::ConversionOutputIsInput, QT_TRANSLATE_NOOP("Reason", "the output is the input itself, left alone")},
    {ReasonCode::ResultTooLarge, QT_TRANSLATE_NOOP("Reason", "the result %1 is %2 bytes; BK-BIN files of %3 bytes and more cannot be read back")},
    {ReasonCode::ReplacedBreakingHardLinks, QT_TRANSLATE_NOOP("Reason", "replaced by a new file; its other names (hard links) keep the old contents")},
    {ReasonCode::ReplacedWithoutOwner, QT_TRANSLATE_NOOP("Reason", "replaced by a new file, whose owner or group could not be kept")},
    {ReasonCode::StrayRemoved, QT_TRANSLATE_NOOP("Reason", "removed %1, an older version left by a run that was stopped")},
    {ReasonCode::StrayKept,
     QT_TRANSLATE_NOOP("Reason", "%1 was left by a run that was stopped and is newer than the image; compare the two and remove it")},

    {ReasonCode::NameNotUtf8, QT_TRANSLATE_NOOP("Reason", "the name is not valid UTF-8")},
    {ReasonCode::NameHasCharacterWithoutCode, QT_TRANSLATE_NOOP("Reason", "the name holds a character the BK cannot show")},
    {ReasonCode::NameHasCharacterWithoutCodeShown,
     QT_TRANSLATE_NOOP("Reason", "the name holds a character the BK cannot show: '%1'")},
    {ReasonCode::NameLongerThanTape, QT_TRANSLATE_NOOP("Reason", "the name is longer than 16 characters")},
    {ReasonCode::NameEmpty, QT_TRANSLATE_NOOP("Reason", "the name is empty")},
    {ReasonCode::NameSlashOrBlankAtEnds, QT_TRANSLATE_NOOP("Reason", "no '/' and no blank at either end")},
    {ReasonCode::NameDotsNotFat, QT_TRANSLATE_NOOP("Reason", "a name and at most one dot before an extension")},
    {ReasonCode::NameCharacterFatRejects, QT_TRANSLATE_NOOP("Reason", "'%1' is a character FAT tools reject")},
    {ReasonCode::NameStartsWithDirectoryMark,
     QT_TRANSLATE_NOOP("Reason", "a name that starts with code 0177 is a directory's")},
    {ReasonCode::FileNameLimit, QT_TRANSLATE_NOOP("Reason", "%1 names hold at most %2 characters")},
    {ReasonCode::FileNameWithExtensionLimit,
     QT_TRANSLATE_NOOP("Reason", "%1 names hold at most %2 characters and an extension of %3")},
    {ReasonCode::DirectoryNameLimit, QT_TRANSLATE_NOOP("Reason", "%1 directory names hold at most %2 characters")},

    {ReasonCode::GeometryEmpty, QT_TRANSLATE_NOOP("Reason", "empty (0 bytes)")},
    {ReasonCode::Geometry800, QT_TRANSLATE_NOOP("Reason", "%1 bytes: 80 tracks, 2 sides, 10 sectors of 512 bytes")},
    {ReasonCode::Geometry400, QT_TRANSLATE_NOOP("Reason", "%1 bytes: 80 tracks, 1 side, 10 sectors of 512 bytes")},
    {ReasonCode::GeometryBlocks, QT_TRANSLATE_NOOP("Reason", "%1 bytes: %2 sectors of 512 bytes")},
    {ReasonCode::GeometryPartSector,
     QT_TRANSLATE_NOOP("Reason", "%1 bytes: %2 sectors of 512 bytes and %3 bytes of one more")},
    {ReasonCode::GeometryNotBlocks, QT_TRANSLATE_NOOP("Reason", "%1 bytes, not a whole number of 512-byte sectors")},
    {ReasonCode::GeometryTooLarge, QT_TRANSLATE_NOOP("Reason", "%1 bytes, more than a floppy image's 2 MiB")},
    {ReasonCode::ImageNotADiskImage, QT_TRANSLATE_NOOP("Reason", "not a disk image: %1")},
    {ReasonCode::ImageOnlyRead, QT_TRANSLATE_NOOP("Reason", "only read, never changed: %1")},
    {ReasonCode::ImageNoKnownSystem, QT_TRANSLATE_NOOP("Reason", "no known disk system on it (%1)")},
    {ReasonCode::ImageNotStandardSize, QT_TRANSLATE_NOOP("Reason", "not a standard floppy size: %1")},
    {ReasonCode::ImageNoSystemFound, QT_TRANSLATE_NOOP("Reason", "no disk system found on the image")},
    {ReasonCode::DestinationNotDirectory, QT_TRANSLATE_NOOP("Reason", "not a directory")},

    {ReasonCode::StepNameTooLong, QT_TRANSLATE_NOOP("Reason", "the name is too long for the disk: %1")},
    {ReasonCode::StepNameHasNoCode, "%1"},
    {ReasonCode::StepNameInvalid, QT_TRANSLATE_NOOP("Reason", "not a name the disk can hold: %1")},
    {ReasonCode::StepNameInvalidPlain, QT_TRANSLATE_NOOP("Reason", "not a name the disk can hold")},
    {ReasonCode::StepExists, QT_TRANSLATE_NOOP("Reason", "a file of that name is on the disk")},
    {ReasonCode::StepIsDirectory, QT_TRANSLATE_NOOP("Reason", "a directory of that name is on the disk")},
    {ReasonCode::StepNotFound, QT_TRANSLATE_NOOP("Reason", "no such file or directory on the disk")},
    {ReasonCode::StepNotDirectory, QT_TRANSLATE_NOOP("Reason", "not a directory on the disk")},
    {ReasonCode::StepDirectoryNotEmpty, QT_TRANSLATE_NOOP("Reason", "the directory is not empty")},
    {ReasonCode::StepProtected, QT_TRANSLATE_NOOP("Reason", "the file is protected")},
    {ReasonCode::StepNoSpaceClusters,
     QT_TRANSLATE_NOOP("Reason", "not enough free space on the disk: %1 clusters needed, %2 free")},
    {ReasonCode::StepNoSpaceBlocks,
     QT_TRANSLATE_NOOP("Reason", "not enough free space on the disk: %1 blocks needed, the largest free run holds %2")},
    {ReasonCode::StepCatalogueFull, QT_TRANSLATE_NOOP("Reason", "the catalogue is full")},
    {ReasonCode::StepCatalogueFullEntries, QT_TRANSLATE_NOOP("Reason", "the catalogue is full: %1 entries")},
    {ReasonCode::StepRootDirectoryFull,
     QT_TRANSLATE_NOOP("Reason", "the catalogue is full: %1 entries in the root directory")},
    {ReasonCode::StepHoleNeedsEntry,
     QT_TRANSLATE_NOOP("Reason", "the catalogue is full: the hole that fits needs an entry for its rest")},
    {ReasonCode::StepFileTooLarge, QT_TRANSLATE_NOOP("Reason", "too large for the disk: an %1 file holds at most %2 bytes")},
    {ReasonCode::StepNoDirectoryNumber, QT_TRANSLATE_NOOP("Reason", "every directory number is taken")},
    {ReasonCode::StepDosDirectory,
     QT_TRANSLATE_NOOP("Reason", "a directory in the DOS layout, which is read but not written")},
    {ReasonCode::StepNameTaken, QT_TRANSLATE_NOOP("Reason", "another file of that name is in the directory")},
    {ReasonCode::StepIntoItself, QT_TRANSLATE_NOOP("Reason", "a directory cannot move into itself or a directory below it")},
    {ReasonCode::StepNoHiddenFlag, QT_TRANSLATE_NOOP("Reason", "%1 keeps no hidden flag")},
    {ReasonCode::StepDirectoryNoProtectedFlag, QT_TRANSLATE_NOOP("Reason", "%1 directories have no protected flag")},
    {ReasonCode::StepDirectoryNoFlags, QT_TRANSLATE_NOOP("Reason", "%1 directories have no protected or hidden flag")},
    {ReasonCode::StepLogicalDiskNoFlag,
     QT_TRANSLATE_NOOP("Reason", "the entry holds a logical disk, which has no protected flag")},
    {ReasonCode::StepAddedThisRun, QT_TRANSLATE_NOOP("Reason", "a file of that name was added earlier in this call")},

    {ReasonCode::EditUnknownSystem, QT_TRANSLATE_NOOP("Reason", "no known disk system on it; not written")},
    {ReasonCode::EditReadOnlySystem, QT_TRANSLATE_NOOP("Reason", "%1 disks are only read; %2 disks can be written")},
    {ReasonCode::EditInconsistent,
     QT_TRANSLATE_NOOP("Reason", "check finds problems on the disk; not written (nothing is repaired on a guess)")},
    {ReasonCode::EditFaultAfterChange,
     QT_TRANSLATE_NOOP("Reason", "the changed image fails check, which is a fault in this program; the image was not written")},
    {ReasonCode::EditImageChanged,
     QT_TRANSLATE_NOOP("Reason", "the image changed after it was read; not written, so that change is kept")},
    {ReasonCode::EditImageProtected,
     QT_TRANSLATE_NOOP("Reason", "the image is protected or its directory takes no new files; not written")},
    {ReasonCode::EditNotAHardDisk, QT_TRANSLATE_NOOP("Reason", "not a hard-disk image, so it has no logical disk %1")},
    {ReasonCode::EditNoSuchLogicalDisk, QT_TRANSLATE_NOOP("Reason", "the partition table has no logical disk %1")},
    {ReasonCode::EditNoLogicalDiskAtTop,
     QT_TRANSLATE_NOOP("Reason", "the partition table has no logical disk at the top of the image")},
    {ReasonCode::EditNoLogicalDiskFor, QT_TRANSLATE_NOOP("Reason", "the partition table has no logical disk for %1")},
    {ReasonCode::EditLogicalDiskProtected,
     QT_TRANSLATE_NOOP("Reason", "logical disk %1 is write-protected in the partition table; not written")},
    {ReasonCode::EditLogicalDiskCut,
     QT_TRANSLATE_NOOP("Reason", "logical disk %1 is cut short by the end of the image; it is only read, never written")},
    {ReasonCode::EditLogicalDiskMisplaced,
     QT_TRANSLATE_NOOP("Reason", "the partition table places logical disk %1 wrongly; not written")},
    {ReasonCode::EditImageBusy,
     QT_TRANSLATE_NOOP("Reason", "another program has been changing the image for a long while; not written")},
    {ReasonCode::EditChangedImageUnreadable, QT_TRANSLATE_NOOP("Reason", "the changed image no longer reads as %1")},

    {ReasonCode::CreateNotWritable, QT_TRANSLATE_NOOP("Reason", "%1 disks are only read; %2 disks can be made")},
    {ReasonCode::CreateBadSize, QT_TRANSLATE_NOOP("Reason", "an image is 800 or 400 KB")},
    {ReasonCode::CreateLabelTooLong,
     QT_TRANSLATE_NOOP("Reason", "the label cannot be written: an %1 label holds at most %2 characters")},
    {ReasonCode::CreateBadLabel, QT_TRANSLATE_NOOP("Reason", "the label cannot be written: %1")},
    {ReasonCode::CreateLabelNotKept, QT_TRANSLATE_NOOP("Reason", "%1 keeps no disk label")},
    {ReasonCode::CreateNoBootDisks, QT_TRANSLATE_NOOP("Reason", "%1 disks cannot be made bootable; %2 disks can")},
    {ReasonCode::CreateOtherSystem,
     QT_TRANSLATE_NOOP("Reason", "--system does not match the system disk: it holds %1, not %2")},
    {ReasonCode::CreateNotASystemDisk, QT_TRANSLATE_NOOP("Reason", "not a system disk: %1")},
    {ReasonCode::CreateBootNotPlaced, QT_TRANSLATE_NOOP("Reason", "the new disk would not start: %1")},
    {ReasonCode::CreateSystemFilesNotWritten, QT_TRANSLATE_NOOP("Reason", "the system files could not be written")},
    {ReasonCode::CreateNoLongerReads, QT_TRANSLATE_NOOP("Reason", "it no longer reads as %1")},
    {ReasonCode::CreateSystemFileMoved,
     QT_TRANSLATE_NOOP("Reason", "%1 would lie at block %2, not at block %3 where the system disk's boot block loads it from")},

    {ReasonCode::DeleteProtectedFile, QT_TRANSLATE_NOOP("Reason", "%1 is protected")},
    {ReasonCode::DeleteOneProtectedBelow, QT_TRANSLATE_NOOP("Reason", "%1 holds 1 protected file")},
    {ReasonCode::DeleteProtectedBelow, QT_TRANSLATE_NOOP("Reason", "%1 holds %2 protected files")},

    {ReasonCode::RawTooLarge, QT_TRANSLATE_NOOP("Reason", "written raw: 65,536 bytes or more cannot be a BK-BIN file")},
    {ReasonCode::RawNoAddress, QT_TRANSLATE_NOOP("Reason", "written raw: the disk keeps no load address for it")},
    {ReasonCode::OutputNotDirectory, QT_TRANSLATE_NOOP("Reason", "%1 is not a directory")},
    {ReasonCode::OutputLinkInPath, QT_TRANSLATE_NOOP("Reason", "%1 is a symbolic link; not followed")},
    {ReasonCode::OutputIsDirectory, QT_TRANSLATE_NOOP("Reason", "output %1 is a directory")},
    {ReasonCode::OutputFailed, "%1: %2"},

    {ReasonCode::BootNoBootBlock, QT_TRANSLATE_NOOP("Reason", "no boot block")},
    {ReasonCode::BootSystemFileMissing, QT_TRANSLATE_NOOP("Reason", "the system file %1 is missing")},
    {ReasonCode::BootSystemFileMisplaced, QT_TRANSLATE_NOOP("Reason", "%1 is not where the boot block loads it from (%2)")},

    {ReasonCode::ProblemExtendsPastImage, QT_TRANSLATE_NOOP("Reason", "extends past the end of the image (to byte %1 of %2)")},
    {ReasonCode::ProblemCutByImageEnd, QT_TRANSLATE_NOOP("Reason", "cut by the image's end: %1 of its %2 bytes are there")},
    {ReasonCode::ProblemSharesBlocksWith, QT_TRANSLATE_NOOP("Reason", "shares blocks with %1")},
    {ReasonCode::ProblemSharesBlocksWithCatalogue, QT_TRANSLATE_NOOP("Reason", "shares blocks with the catalogue")},
    {ReasonCode::ProblemHeaderCountsEntries, QT_TRANSLATE_NOOP("Reason", "the header counts %1 catalogue entries, the catalogue holds %2")},
    {ReasonCode::ProblemHeaderCountsBlocks, QT_TRANSLATE_NOOP("Reason", "the header counts %1 blocks on the disk, the catalogue holds %2")},
    {ReasonCode::ProblemHeaderCountsSectors, QT_TRANSLATE_NOOP("Reason", "the header counts %1 sectors on the disk, the catalogue holds %2")},
    {ReasonCode::ProblemRecordsUsedBlocks, QT_TRANSLATE_NOOP("Reason", "the catalogue records %1 used blocks; the files make it %2")},
    {ReasonCode::ProblemRecordsFreeBlocks, QT_TRANSLATE_NOOP("Reason", "the catalogue records %1 free blocks; the files make it %2")},
    {ReasonCode::ProblemRecordsFirstFreeBlock, QT_TRANSLATE_NOOP("Reason", "the catalogue records %1 as the first free block; the files make it %2")},
    {ReasonCode::ProblemRecordsFreeAfterLastFile, QT_TRANSLATE_NOOP("Reason", "the catalogue records %1 free blocks after the last file; the files make it %2")},
    {ReasonCode::ProblemMoreFreeThanTheDisk, QT_TRANSLATE_NOOP("Reason", "the catalogue records %1 free blocks, more than the disk's %2")},
    {ReasonCode::ProblemUndecodableName, QT_TRANSLATE_NOOP("Reason", "the name holds code %1, which has no character (shown as '_')")},
    {ReasonCode::ProblemBlankName, QT_TRANSLATE_NOOP("Reason", "the name is blank (shown as '_')")},
    {ReasonCode::ProblemNameTakenTwice, QT_TRANSLATE_NOOP("Reason", "another entry of the same directory has this name; only one of them can be named")},
    {ReasonCode::ProblemUnsafeName, QT_TRANSLATE_NOOP("Reason", "the name %1 (extracted with '_' in its place)")},
    {ReasonCode::ProblemNameIsDotOrDots, QT_TRANSLATE_NOOP("Reason", "is '%1', which names a folder itself or its parent")},
    {ReasonCode::ProblemNameHoldsFatRejected, QT_TRANSLATE_NOOP("Reason", "holds '%1', which FAT tools reject")},
    {ReasonCode::ProblemDirectoryInsideItself, QT_TRANSLATE_NOOP("Reason", "directory %1 lies inside itself; nothing in it can be read")},
    {ReasonCode::ProblemDirectoryDefinedAgain, QT_TRANSLATE_NOOP("Reason", "defines directory %1 again; what lies in it is shown under the first")},
    {ReasonCode::ProblemInMissingDirectory, QT_TRANSLATE_NOOP("Reason", "lies in directory %1, which the catalogue does not hold")},
    {ReasonCode::ProblemEntryAfterCatalogueEnd, QT_TRANSLATE_NOOP("Reason", "an entry in use (entry %1) follows the end of the catalogue; it and those after it are not read")},
    {ReasonCode::ProblemEntryAfterRootEnd, QT_TRANSLATE_NOOP("Reason", "an entry in use (entry %1) follows the end of the root directory; it and those after it are not read")},
    {ReasonCode::ProblemCatalogueWithoutEnd, QT_TRANSLATE_NOOP("Reason", "the catalogue has no end mark; read as far as its area goes (%1 entries)")},
    {ReasonCode::ProblemNestsTooDeepUnread, QT_TRANSLATE_NOOP("Reason", "directories nest deeper than %1 levels; what lies deeper is not read")},
    {ReasonCode::ProblemDeletedSpacePastImage, QT_TRANSLATE_NOOP("Reason", "the free space of a deleted file (blocks %1 to %2) extends past the end of the image")},
    {ReasonCode::ProblemDeletedSpaceOverCatalogue, QT_TRANSLATE_NOOP("Reason", "the free space of a deleted file (blocks %1 to %2) overlaps the catalogue")},
    {ReasonCode::ProblemDeletedSpaceOverFile, QT_TRANSLATE_NOOP("Reason", "the free space of a deleted file (blocks %1 to %2) overlaps %3")},
    {ReasonCode::ProblemCatalogueBlockUnnumbered, QT_TRANSLATE_NOOP("Reason", "catalogue block %1 does not carry its number")},
    {ReasonCode::ProblemFatPastImage, QT_TRANSLATE_NOOP("Reason", "the FAT extends past the end of the image")},
    {ReasonCode::ProblemRootPastImage, QT_TRANSLATE_NOOP("Reason", "the root directory extends past the end of the image")},
    {ReasonCode::ProblemDirectoryLeadsBack, QT_TRANSLATE_NOOP("Reason", "leads back to a directory already read, at cluster %1")},
    {ReasonCode::ProblemDirectoryWithoutClusters, QT_TRANSLATE_NOOP("Reason", "the directory has no clusters")},
    {ReasonCode::ProblemEmptyFileHasCluster, QT_TRANSLATE_NOOP("Reason", "an empty file points at cluster %1")},
    {ReasonCode::ProblemNoClustersForByte, QT_TRANSLATE_NOOP("Reason", "has no clusters for its %1 byte")},
    {ReasonCode::ProblemNoClustersForBytes, QT_TRANSLATE_NOOP("Reason", "has no clusters for its %1 bytes")},
    {ReasonCode::ProblemChainOutsideVolume, QT_TRANSLATE_NOOP("Reason", "FAT chain points outside the volume, at cluster %1")},
    {ReasonCode::ProblemChainLoops, QT_TRANSLATE_NOOP("Reason", "FAT chain loops at cluster %1")},
    {ReasonCode::ProblemChainCrosses, QT_TRANSLATE_NOOP("Reason", "FAT chain crosses that of %1 at cluster %2")},
    {ReasonCode::ProblemClusterPastImage, QT_TRANSLATE_NOOP("Reason", "cluster %1 extends past the end of the image")},
    {ReasonCode::ProblemChainIntoFreeCluster, QT_TRANSLATE_NOOP("Reason", "FAT chain runs into a free cluster at cluster %1 after %2")},
    {ReasonCode::ProblemChainIntoBadCluster, QT_TRANSLATE_NOOP("Reason", "FAT chain runs into a bad cluster at cluster %1 after %2")},
    {ReasonCode::ProblemChainPastSize, QT_TRANSLATE_NOOP("Reason", "FAT chain runs past the file's size, on to cluster %1")},
    {ReasonCode::ProblemChainEndsEarly, QT_TRANSLATE_NOOP("Reason", "FAT chain ends at cluster %1 after %2")},
    {ReasonCode::ChainLengthOfNeeded, QT_TRANSLATE_NOOP("Reason", "%1 of %2 clusters")},
    {ReasonCode::ChainLengthOneCluster, QT_TRANSLATE_NOOP("Reason", "%1 cluster")},
    {ReasonCode::ChainLengthClusters, QT_TRANSLATE_NOOP("Reason", "%1 clusters")},
    {ReasonCode::ProblemFatCopyPastImage, QT_TRANSLATE_NOOP("Reason", "FAT copy %1 extends past the end of the image")},
    {ReasonCode::ProblemFatCopyDiffersAtCluster, QT_TRANSLATE_NOOP("Reason", "FAT copy %1 differs from the first at %2 cluster, from cluster %3 on")},
    {ReasonCode::ProblemFatCopyDiffersAtClusters, QT_TRANSLATE_NOOP("Reason", "FAT copy %1 differs from the first at %2 clusters, from cluster %3 on")},
    {ReasonCode::ProblemLostCluster, QT_TRANSLATE_NOOP("Reason", "%1 cluster marked in use in the FAT belongs to no file, from cluster %2 on")},
    {ReasonCode::ProblemLostClusters, QT_TRANSLATE_NOOP("Reason", "%1 clusters marked in use in the FAT belong to no file, from cluster %2 on")},
    {ReasonCode::ProblemDirectoryNumberTwice, QT_TRANSLATE_NOOP("Reason", "directory number %1 is used twice")},
    {ReasonCode::ProblemNestsTooDeep, QT_TRANSLATE_NOOP("Reason", "directories nest deeper than %1 levels")},
    {ReasonCode::ProblemInMissingNumberedDirectory, QT_TRANSLATE_NOOP("Reason", "belongs to directory number %1, which is not on the disk")},
    {ReasonCode::ProblemInDirectoryLoop, QT_TRANSLATE_NOOP("Reason", "lies in a loop of directories")},
    {ReasonCode::ProblemNoFatParameterBlock, QT_TRANSLATE_NOOP("Reason", "the boot sector holds no FAT12 parameter block")},
    {ReasonCode::ProblemRad50Undecodable, QT_TRANSLATE_NOOP("Reason", "the RAD-50 name holds a code with no character")},
    {ReasonCode::ProblemOverDirectoryBlocks, QT_TRANSLATE_NOOP("Reason", "lies over the directory's blocks")},
    {ReasonCode::ProblemPastImageEnd, QT_TRANSLATE_NOOP("Reason", "extends past the end of the image")},
    {ReasonCode::ProblemSegmentPastImage, QT_TRANSLATE_NOOP("Reason", "directory segment %1 extends past the end of the image")},
    {ReasonCode::ProblemSegmentUnknownStatus, QT_TRANSLATE_NOOP("Reason", "directory segment %1 holds an entry of unknown status %2 (decimal)")},
    {ReasonCode::ProblemFirstSegmentInvalid, QT_TRANSLATE_NOOP("Reason", "the first directory segment's header is not valid")},
    {ReasonCode::ProblemSegmentBeyondTotal, QT_TRANSLATE_NOOP("Reason", "the directory goes on to segment %1 of %2")},
    {ReasonCode::ProblemSegmentsLoop, QT_TRANSLATE_NOOP("Reason", "the directory segments loop at segment %1")},
    {ReasonCode::ProblemIntegrityByteWrong, QT_TRANSLATE_NOOP("Reason", "identification block: the integrity byte is wrong")},
    {ReasonCode::ProblemSectorCountDiffers, QT_TRANSLATE_NOOP("Reason", "identification block: its sector count (%1) differs from its geometry's (%2)")},
    {ReasonCode::ProblemGeometryDiffers, QT_TRANSLATE_NOOP("Reason", "identification block: its geometry (%1/%2/%3) differs from the partition table's")},
    {ReasonCode::ProblemLogicalDiskCut, QT_TRANSLATE_NOOP("Reason", "cut short by the end of the image: %1 of %2 blocks are in it")},
    {ReasonCode::ProblemPartitionTable, QT_TRANSLATE_NOOP("Reason", "partition table: %1")},
    {ReasonCode::TableBlockPastImage, QT_TRANSLATE_NOOP("Reason", "block 7 lies past the end of the image")},
    {ReasonCode::TableGeometryZero, QT_TRANSLATE_NOOP("Reason", "a geometry of zero (%1 cylinders, %2 heads, %3 sectors)")},
    {ReasonCode::TableTooManyHeads, QT_TRANSLATE_NOOP("Reason", "%1 heads; a start word can name %2")},
    {ReasonCode::TableNoLogicalDisks, QT_TRANSLATE_NOOP("Reason", "no logical disks")},
    {ReasonCode::TableCountTooLarge, QT_TRANSLATE_NOOP("Reason", "%1 logical disks counted; it holds at most %2, so none is read")},
    {ReasonCode::ProblemLogicalDisk, QT_TRANSLATE_NOOP("Reason", "logical disk %1 %2")},
    {ReasonCode::LogicalDiskHeadMissing, QT_TRANSLATE_NOOP("Reason", "starts at head %1 of a drive with %2 heads")},
    {ReasonCode::LogicalDiskStartsPastDisk, QT_TRANSLATE_NOOP("Reason", "starts past the end of the disk (block %1 of %2)")},
    {ReasonCode::LogicalDiskEndsPastDisk, QT_TRANSLATE_NOOP("Reason", "ends past the end of the disk (block %1 of %2)")},
    {ReasonCode::LogicalDiskCoversTable, QT_TRANSLATE_NOOP("Reason", "covers the partition table in block 7")},
    {ReasonCode::LogicalDiskNoBlocks, QT_TRANSLATE_NOOP("Reason", "holds no blocks")},
    {ReasonCode::LogicalDiskOverlaps, QT_TRANSLATE_NOOP("Reason", "overlaps logical disk %1")},
    {ReasonCode::UnreadableNoRoomForCatalogue, QT_TRANSLATE_NOOP("Reason", "the header leaves no room for a catalogue (first file block %1)")},
    {ReasonCode::UnreadableFirstCatalogueBlock, QT_TRANSLATE_NOOP("Reason", "its first catalogue block does not carry its number")},
};

constexpr bool InCodeOrder()
{
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
        if (static_cast<std::size_t>(kCatalogue[i].code) != i)
            return false;
    return std::size(kCatalogue) == static_cast<std::size_t>(ReasonCode::Count);
}
static_assert(InCodeOrder(), "the catalogue holds every code once, in the order of the codes");

constexpr std::array<ReasonCode, std::size(kCatalogue) - 1> EveryCode()
{
    std::array<ReasonCode, std::size(kCatalogue) - 1> codes{};
    for (std::size_t i = 1; i < std::size(kCatalogue); ++i)
        codes[i - 1] = kCatalogue[i].code;
    return codes;
}
constexpr std::array kEveryCode = EveryCode();

} // namespace

const char *ReasonPattern(ReasonCode code)
{
    const auto index = static_cast<std::size_t>(code);
    return index < std::size(kCatalogue) ? kCatalogue[index].pattern : "";
}

std::span<const ReasonCode> EveryReasonCode()
{
    return kEveryCode;
}
