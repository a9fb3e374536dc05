/*
 * Builds the findings that disk readers and checks report. Each problem builder joins a kind and a
 * path with a Reason made from a code and the figures behind it, leaving the path empty when the
 * finding concerns the disk as a whole. PlaceContiguousData also fills in the entry it is given,
 * using the two builders above it for data that runs past the image. The last few functions return
 * a bare Reason, for messages not tied to a catalogue entry.
 */
#include "disk_problems.h"

#include <cstdio>
#include <utility>

namespace disk {

DiskProblem ExtendsPastImage(const std::string &path, std::uint64_t endOffset, std::uint64_t imageSize)
{
    return {ProblemKind::OutsideImage, path, Because(ReasonCode::ProblemExtendsPastImage, endOffset, imageSize)};
}

DiskProblem CutByImageEnd(const std::string &path, std::uint64_t present, std::uint64_t size)
{
    return {ProblemKind::OutsideImage, path, Because(ReasonCode::ProblemCutByImageEnd, present, size)};
}

// Expects entry.size and entry.path to be set already. entry.size is never reduced, so a cut entry
// keeps its full size while its extent holds the shorter length.
ContiguousPlacement PlaceContiguousData(const DiskImage &image, std::uint64_t offset, DiskEntry &entry)
{
    ContiguousPlacement placement;
    std::uint64_t present = entry.size;
    if (!image.Contains(offset, entry.size)) {
        // An empty file starting exactly at the image's end passes Contains and is listed; one
        // starting beyond it is not.
        if (offset >= image.Size()) {
            placement.listed = false;
            placement.problem = ExtendsPastImage(entry.path, offset + entry.size, image.Size());
            return placement;
        }
        entry.cut = true;
        // The offset is below the image size here, so this cannot wrap: 1000 bytes at offset
        // 819000 of an 819200-byte image leave 200 present.
        present = image.Size() - offset;
        placement.problem = CutByImageEnd(entry.path, present, entry.size);
    }
    // An empty file gets no extent at all instead of one of zero length.
    if (present > 0)
        entry.data.push_back({offset, present});
    return placement;
}

DiskProblem SharesBlocksWith(const std::string &path, const std::string &otherPath)
{
    return {ProblemKind::Overlap, path, Because(ReasonCode::ProblemSharesBlocksWith, otherPath)};
}

DiskProblem SharesBlocksWithCatalogue(const std::string &path)
{
    return {ProblemKind::Overlap, path, Because(ReasonCode::ProblemSharesBlocksWithCatalogue)};
}

DiskProblem HeaderCountDisagrees(ReasonCode counted, std::uint64_t header, std::uint64_t found)
{
    return {ProblemKind::CountMismatch, "", Because(counted, header, found)};
}

DiskProblem FreeSpaceDisagrees(ReasonCode recorded, std::uint64_t header, std::uint64_t found)
{
    return {ProblemKind::FreeSpaceMismatch, "", Because(recorded, header, found)};
}

DiskProblem MoreFreeThanTheDisk(std::uint64_t freeBlocks, std::uint64_t diskBlocks)
{
    return {ProblemKind::FreeSpaceMismatch, "", Because(ReasonCode::ProblemMoreFreeThanTheDisk, freeBlocks, diskBlocks)};
}

DiskProblem UndecodableName(const std::string &path, unsigned code)
{
    // A 32-bit code needs at most eleven octal digits, so with the leading zero and the terminator
    // it fits. Code 200 is written "0310".
    char octal[16];
    std::snprintf(octal, sizeof octal, "0%o", code);
    return {ProblemKind::UndecodableName, path, Because(ReasonCode::ProblemUndecodableName, octal)};
}

DiskProblem BlankName(const std::string &path)
{
    return {ProblemKind::UndecodableName, path, Because(ReasonCode::ProblemBlankName)};
}

DiskProblem NameTakenTwice(const std::string &path)
{
    return {ProblemKind::DuplicateName, path, Because(ReasonCode::ProblemNameTakenTwice)};
}

DiskProblem UnsafeName(const std::string &path, Reason why)
{
    return {ProblemKind::UnsafeName, path, BecauseOf(ReasonCode::ProblemUnsafeName, std::move(why))};
}

DiskProblem DirectoryIsItsOwnAncestor(const std::string &name, unsigned number)
{
    return {ProblemKind::DirectoryLoop, name, Because(ReasonCode::ProblemDirectoryInsideItself, number)};
}

DiskProblem DirectoryNumberTaken(const std::string &name, unsigned number)
{
    return {ProblemKind::Unreadable, name, Because(ReasonCode::ProblemDirectoryDefinedAgain, number)};
}

DiskProblem InMissingDirectory(const std::string &name, unsigned number)
{
    return {ProblemKind::Unreadable, name, Because(ReasonCode::ProblemInMissingDirectory, number)};
}

// The entry's position counts from 0 but is reported from 1, so at = 4 is shown as entry 5.
DiskProblem EntriesAfterTheEnd(std::uint64_t at, EndedArea area)
{
    return {ProblemKind::Unreadable, "",
            Because(area == EndedArea::Catalogue ? ReasonCode::ProblemEntryAfterCatalogueEnd
                                                 : ReasonCode::ProblemEntryAfterRootEnd,
                    at + 1)};
}

DiskProblem CatalogueWithoutEnd(std::uint64_t entriesRead)
{
    return {ProblemKind::Unreadable, "", Because(ReasonCode::ProblemCatalogueWithoutEnd, entriesRead)};
}

// The geometry is nested as a Reason of its own, not as finished text, so it stays a typed reason
// inside the outer one.
Reason NoKnownSystem(std::uint64_t imageSize)
{
    return BecauseOf(ReasonCode::ImageNoKnownSystem, GeometryReason(imageSize));
}

Reason NotAStandardSize(std::uint64_t imageSize)
{
    return BecauseOf(ReasonCode::ImageNotStandardSize, GeometryReason(imageSize));
}

Reason NotOnTheDisk()
{
    return Because(ReasonCode::StepNotFound);
}

// Takes its reason from CutByImageEnd, so a refusal and the catalogue's problem carry the same
// code and figures. The two numbers swap places in the call, and since both have the same type the
// compiler would not notice a mix-up.
Reason CutFileRefused(std::uint64_t size, std::uint64_t present)
{
    return CutByImageEnd("", present, size).reason;
}

Reason DestinationNotDirectory()
{
    return Because(ReasonCode::DestinationNotDirectory);
}

} // namespace disk
