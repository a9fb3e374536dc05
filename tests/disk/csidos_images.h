#pragma once

// CSIDOS 3 disks built by the tests from the catalogue layout (csidos.h):
// catalogue blocks 2-9 each starting with its own number, block 2 with the
// disk's blocks and the mark, records of 024 bytes, files in contiguous
// blocks from block 10 on.

#include "disk_test_images.h"

#include <cstdint>
#include <string>

namespace disk_test {

class CsiDosImageBuilder {
public:
    explicit CsiDosImageBuilder(const std::string &bootText = "CSIDOS v3.30", std::size_t imageSize = disk::kImageSize800);

    // A file in directory place (1 the top), its data in the next free blocks;
    // returns its record's offset in the image.
    std::size_t AddFile(const std::string &name, const std::string &extension, std::uint8_t place,
                        std::uint16_t address, const Bytes &data, std::uint8_t placeBits = 0, std::uint8_t flags = 0);
    std::size_t AddDirectory(const std::string &name, std::uint8_t number, std::uint8_t place);
    // Any record as stored, for damaged catalogues.
    std::size_t AddRecord(std::uint8_t place, std::uint8_t flags, const Bytes &nameAndExtension, std::uint8_t number,
                          std::uint16_t firstBlock, std::uint16_t address, std::uint16_t length);
    // Writes the end record with the free space after the last file.
    Bytes Finish();

private:
    std::size_t RecordOffset(std::size_t record) const;

    Bytes image_;
    std::size_t records_ = 0;
    std::uint16_t nextBlock_ = 10;
};

} // namespace disk_test
