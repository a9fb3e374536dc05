#pragma once

// MicroDOS-family disks built by the tests from the catalogue layout
// (microdos.h): a header, records of 030 bytes from byte 0500, files in
// contiguous blocks from the first file block on.

#include "disk_test_images.h"

#include <cstdint>
#include <string>

namespace disk_test {

class MicroDosImageBuilder {
public:
    static constexpr std::uint16_t kFirstFileBlock = 20;

    // mkDos adds MK-DOS's second label; imageSize is the image's length in bytes.
    explicit MicroDosImageBuilder(bool mkDos = true, std::size_t imageSize = disk::kImageSize800);

    // A file record, its data stored in the next free blocks; returns its position.
    std::size_t AddFile(const std::string &name, std::uint8_t directory, std::uint16_t address, const Bytes &data,
                        std::uint8_t status = 0);
    // A directory record (the 0177 mark, then the name).
    std::size_t AddDirectory(const std::string &name, std::uint8_t number, std::uint8_t parent);
    // A record taking blocks without data of its own: deleted (0377) or bad blocks (0200).
    std::size_t AddHole(std::uint8_t status, std::uint16_t blocks);
    // Any record as stored, for damaged catalogues; name is the 14 name bytes.
    std::size_t AddRecord(std::uint8_t status, std::uint8_t directory, const Bytes &name, std::uint16_t firstBlock,
                          std::uint16_t blocks, std::uint16_t address, std::uint16_t length);

    // The offset of a record's field (0 status, 1 directory, 020 first block...).
    static std::size_t FieldOffset(std::size_t record, std::size_t field);

    // Writes the header's counts as the records say, and the end mark.
    Bytes Finish();

private:
    Bytes image_;
    std::size_t records_ = 0;
    std::uint16_t nextBlock_ = kFirstFileBlock;
    std::uint16_t usedBlocks_ = kFirstFileBlock; // the catalogue area and every record but deleted ones
};

} // namespace disk_test
