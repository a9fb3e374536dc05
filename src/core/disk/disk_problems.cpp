#include "disk_problems.h"

#include <cstdio>

namespace disk {

DiskProblem ExtendsPastImage(const std::string &path, std::uint64_t endOffset, std::uint64_t imageSize)
{
    return {ProblemKind::OutsideImage, path,
            "extends past the end of the image (to byte " + std::to_string(endOffset) + " of " +
                std::to_string(imageSize) + ")"};
}

DiskProblem CutByImageEnd(const std::string &path, std::uint64_t present, std::uint64_t size)
{
    return {ProblemKind::OutsideImage, path,
            "cut by the image's end: " + std::to_string(present) + " of its " + std::to_string(size) + " bytes are there"};
}

ContiguousPlacement PlaceContiguousData(const DiskImage &image, std::uint64_t offset, DiskEntry &entry)
{
    ContiguousPlacement placement;
    std::uint64_t present = entry.size;
    if (!image.Contains(offset, entry.size)) {
        if (offset >= image.Size()) {
            placement.listed = false;
            placement.problem = ExtendsPastImage(entry.path, offset + entry.size, image.Size());
            return placement;
        }
        entry.cut = true;
        present = image.Size() - offset;
        placement.problem = CutByImageEnd(entry.path, present, entry.size);
    }
    if (present > 0)
        entry.data.push_back({offset, present});
    return placement;
}

DiskProblem SharesBlocksWith(const std::string &path, const std::string &otherPath)
{
    return {ProblemKind::Overlap, path, "shares blocks with " + otherPath};
}

DiskProblem HeaderCountDisagrees(const std::string &what, std::uint64_t header, std::uint64_t found)
{
    return {ProblemKind::CountMismatch, "",
            "the header counts " + std::to_string(header) + " " + what + ", the catalogue holds " + std::to_string(found)};
}

DiskProblem FreeSpaceDisagrees(const std::string &what, std::uint64_t header, std::uint64_t found)
{
    return {ProblemKind::FreeSpaceMismatch, "",
            "the catalogue records " + std::to_string(header) + " " + what + "; the files make it " +
                std::to_string(found)};
}

DiskProblem MoreFreeThanTheDisk(std::uint64_t freeBlocks, std::uint64_t diskBlocks)
{
    return {ProblemKind::FreeSpaceMismatch, "",
            "the catalogue records " + std::to_string(freeBlocks) + " free blocks, more than the disk's " +
                std::to_string(diskBlocks)};
}

DiskProblem UndecodableName(const std::string &path, unsigned code)
{
    char octal[16];
    std::snprintf(octal, sizeof octal, "0%o", code);
    return {ProblemKind::UndecodableName, path,
            std::string("the name holds code ") + octal + ", which has no character (shown as '_')"};
}

DiskProblem BlankName(const std::string &path)
{
    return {ProblemKind::UndecodableName, path, "the name is blank (shown as '_')"};
}

DiskProblem NameTakenTwice(const std::string &path)
{
    return {ProblemKind::DuplicateName, path, "another entry of the same directory has this name; only one of them can be named"};
}

DiskProblem UnsafeName(const std::string &path, const std::string &what)
{
    return {ProblemKind::UnsafeName, path, "the name " + what + " (extracted with '_' in its place)"};
}

DiskProblem DirectoryIsItsOwnAncestor(const std::string &name, unsigned number)
{
    return {ProblemKind::DirectoryLoop, name,
            "directory " + std::to_string(number) + " lies inside itself; nothing in it can be read"};
}

DiskProblem DirectoryNumberTaken(const std::string &name, unsigned number)
{
    return {ProblemKind::Unreadable, name,
            "defines directory " + std::to_string(number) + " again; what lies in it is shown under the first"};
}

DiskProblem InMissingDirectory(const std::string &name, unsigned number)
{
    return {ProblemKind::Unreadable, name,
            "lies in directory " + std::to_string(number) + ", which the catalogue does not hold"};
}

std::string EntriesAfterTheEnd(std::uint64_t at, const std::string &catalogue)
{
    return "an entry in use (entry " + std::to_string(at + 1) + ") follows the end of " + catalogue +
           "; it and those after it are not read";
}

DiskProblem CatalogueWithoutEnd(std::uint64_t entriesRead)
{
    return {ProblemKind::Unreadable, "",
            "the catalogue has no end mark; read as far as its area goes (" + std::to_string(entriesRead) + " entries)"};
}

std::string NoKnownSystem(std::uint64_t imageSize)
{
    return "no known disk system on it (" + DescribeGeometry(imageSize) + ")";
}

std::string NotAStandardSize(std::uint64_t imageSize)
{
    return "not a standard floppy size: " + DescribeGeometry(imageSize);
}

std::string NotOnTheDisk()
{
    return "no such file or directory on the disk";
}

std::string CutFileRefused(std::uint64_t size, std::uint64_t present)
{
    return CutByImageEnd("", present, size).text + " (--partial writes them)";
}

std::string DestinationNotDirectory()
{
    return "not a directory";
}

} // namespace disk
