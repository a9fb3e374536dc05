/*
 * Builds a CSIDOS disk image in memory, one catalogue record at a time. The constructor lays down
 * the boot block, the catalogue blocks' numbers and the mark; files and directories then go
 * through AddRecord, which takes the next slot. Two running positions, the next record and the
 * next free block, are shared by these calls, so their order decides the layout. Finish goes last,
 * since its end record depends on both.
 */
#include "csidos_images.h"

#include "disk/boot_block.h"
#include "disk/csidos.h"

namespace disk_test {

using namespace disk::csidos;

CsiDosImageBuilder::CsiDosImageBuilder(const std::string &bootText, std::size_t imageSize) : image_(imageSize)
{
    PutWord(image_, 0, disk::kBkBootCode);
    PutBytes(image_, 0600, Bytes(bootText.begin(), bootText.end()));
    for (std::size_t block = 0; block < kCatalogueBlocks; ++block)
        PutWord(image_, (kFirstCatalogueBlock + block) * disk::kBlockSize,
                static_cast<std::uint16_t>(kFirstCatalogueBlock + block));
    const std::size_t header = kFirstCatalogueBlock * disk::kBlockSize;
    PutWord(image_, header + kDiskBlocksOffset, static_cast<std::uint16_t>(imageSize / disk::kBlockSize));
    for (std::size_t i = 0; i < 3; ++i)
        PutWord(image_, header + kMarkOffset + 2 * i, kMark);
}

std::size_t CsiDosImageBuilder::RecordOffset(std::size_t record) const
{
    // With 25 records to a block, record 24 is the last of block 2 and record 25 the first of
    // block 3.
    return (kFirstCatalogueBlock + record / kRecordsPerBlock) * disk::kBlockSize + kBlockHeaderSize +
           record % kRecordsPerBlock * kRecordSize;
}

std::size_t CsiDosImageBuilder::AddRecord(std::uint8_t place, std::uint8_t flags, const Bytes &nameAndExtension,
                                          std::uint8_t number, std::uint16_t firstBlock, std::uint16_t address,
                                          std::uint16_t length)
{
    // Directories and the end record use up a slot just as files do, so the caller keeps their sum
    // within the catalogue blocks.
    const std::size_t at = RecordOffset(records_++);
    image_.at(at + kPlaceOffset) = place;
    image_.at(at + kFlagsOffset) = flags;
    PutBytes(image_, at + kNameOffset, nameAndExtension);
    image_.at(at + kNumberOffset) = number;
    PutWord(image_, at + kFirstBlockOffset, firstBlock);
    PutWord(image_, at + kAddressOffset, address);
    PutWord(image_, at + kLengthOffset, length);
    return at;
}

std::size_t CsiDosImageBuilder::AddFile(const std::string &name, const std::string &extension, std::uint8_t place,
                                        std::uint16_t address, const Bytes &data, std::uint8_t placeBits,
                                        std::uint8_t flags)
{
    Bytes codes = BkName(name, kNameSize);
    const Bytes ext = BkName(extension, kExtensionSize);
    codes.insert(codes.end(), ext.begin(), ext.end());
    PutBytes(image_, std::size_t{nextBlock_} * disk::kBlockSize, data);
    const std::size_t at = AddRecord(static_cast<std::uint8_t>(place | placeBits), flags, codes, 074, nextBlock_,
                                     address, static_cast<std::uint16_t>(data.size()));
    // Rounded up to whole blocks: 512 bytes take 1, 513 take 2 and empty data none. It moves on
    // after AddRecord has stored the old value as this file's first block.
    nextBlock_ = static_cast<std::uint16_t>(nextBlock_ + (data.size() + disk::kBlockSize - 1) / disk::kBlockSize);
    return at;
}

std::size_t CsiDosImageBuilder::AddDirectory(const std::string &name, std::uint8_t number, std::uint8_t place)
{
    Bytes codes = BkName(name, kNameSize);
    codes.resize(kNameSize + kExtensionSize, 0);
    return AddRecord(place, 0, codes, number, 0, 0, 0);
}

Bytes CsiDosImageBuilder::Finish()
{
    // With files up to block 98 of 1600, the end record stores 99 as the first free block and 1501
    // as the free length.
    AddRecord(kEndMark, 0, Bytes(kNameSize + kExtensionSize, 0), 0200, nextBlock_, 0,
              static_cast<std::uint16_t>(image_.size() / disk::kBlockSize - nextBlock_));
    return image_;
}

} // namespace disk_test
