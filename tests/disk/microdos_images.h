#pragma once

// MicroDOS-family disks built by the tests from the catalogue layout
// (microdos.h): a header, records of 030 bytes from byte 0500, files in
// contiguous blocks from the first file block on.

#include "disk_test_images.h"

#include <cstdint>
#include <string>

namespace disk_test {

// How a system of the family fills the shared layout: MK-DOS's ways by default.
struct MicroDosFlavour {
    bool mkDosLabel = true;                    // MK-DOS's second label at 0402
    std::uint16_t firstFileBlock = 20;
    bool firstFileBlockInHeader = true;        // NORD leaves 0470 at 0
    bool directoriesAtFirstFileBlock = false;  // AO-DOS: every directory record points there
    bool countLiveRecordsOnly = false;         // AO-DOS: deleted records left out of the header's count
    bool filledEndMark = false;                // NORD: the end record filled with 0377, then its first free block
    bool catalogueCopy = false;                // NORD: blocks 0-9 copied to blocks 10-19
    std::string bootText;                      // written into block 0 after its first word

    static MicroDosFlavour AoDos();
    static MicroDosFlavour Nord(const std::string &bootText);
};

class MicroDosImageBuilder {
public:
    static constexpr std::uint16_t kFirstFileBlock = 20;

    // mkDos adds MK-DOS's second label; imageSize is the image's length in bytes.
    explicit MicroDosImageBuilder(bool mkDos = true, std::size_t imageSize = disk::kImageSize800);
    explicit MicroDosImageBuilder(const MicroDosFlavour &flavour, std::size_t imageSize = disk::kImageSize800);

    // A file record, its data stored in the next free blocks; returns its position.
    std::size_t AddFile(const std::string &name, std::uint8_t directory, std::uint16_t address, const Bytes &data,
                        std::uint8_t status = 0);
    // A directory record (the 0177 mark, then the name).
    std::size_t AddDirectory(const std::string &name, std::uint8_t number, std::uint8_t parent);
    // A record taking blocks without data of its own: deleted (0377) or bad blocks (0200).
    std::size_t AddHole(std::uint8_t status, std::uint16_t blocks);
    // A deleted file as AO-DOS leaves it: its name and blocks kept, 0377 in
    // both its status and its directory byte.
    std::size_t AddDeleted(const std::string &name, std::uint16_t blocks);
    // Any record as stored, for damaged catalogues; name is the 14 name bytes.
    std::size_t AddRecord(std::uint8_t status, std::uint8_t directory, const Bytes &name, std::uint16_t firstBlock,
                          std::uint16_t blocks, std::uint16_t address, std::uint16_t length);

    // The offset of a record's field (0 status, 1 directory, 020 first block...).
    static std::size_t FieldOffset(std::size_t record, std::size_t field);

    // Writes the header's counts as the records say, and the end mark.
    Bytes Finish();

private:
    MicroDosFlavour flavour_;
    Bytes image_;
    std::size_t records_ = 0;
    std::size_t deletedRecords_ = 0;
    std::uint16_t nextBlock_ = kFirstFileBlock;
    std::uint16_t usedBlocks_ = kFirstFileBlock; // the catalogue area and every record but deleted ones
};

} // namespace disk_test
