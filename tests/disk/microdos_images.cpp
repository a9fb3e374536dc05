#include "microdos_images.h"

#include "disk/boot_block.h"
#include "disk/microdos.h"

namespace disk_test {

using namespace disk::microdos;

MicroDosImageBuilder::MicroDosImageBuilder(bool mkDos, std::size_t imageSize) : image_(imageSize)
{
    PutWord(image_, 0, disk::kBkBootCode);
    PutWord(image_, kLabelOffset, kLabel);
    if (mkDos)
        PutWord(image_, kMkDosLabelOffset, kMkDosLabel);
    PutWord(image_, kDiskBlocksOffset, static_cast<std::uint16_t>(imageSize / disk::kBlockSize));
    PutWord(image_, kFirstFileBlockOffset, kFirstFileBlock);
}

std::size_t MicroDosImageBuilder::FieldOffset(std::size_t record, std::size_t field)
{
    return kCatalogueOffset + record * kEntrySize + field;
}

std::size_t MicroDosImageBuilder::AddRecord(std::uint8_t status, std::uint8_t directory, const Bytes &name,
                                            std::uint16_t firstBlock, std::uint16_t blocks, std::uint16_t address,
                                            std::uint16_t length)
{
    const std::size_t record = records_++;
    image_.at(FieldOffset(record, 0)) = status;
    image_.at(FieldOffset(record, 1)) = directory;
    PutBytes(image_, FieldOffset(record, 2), name);
    PutWord(image_, FieldOffset(record, 020), firstBlock);
    PutWord(image_, FieldOffset(record, 022), blocks);
    PutWord(image_, FieldOffset(record, 024), address);
    PutWord(image_, FieldOffset(record, 026), length);
    return record;
}

std::size_t MicroDosImageBuilder::AddFile(const std::string &name, std::uint8_t directory, std::uint16_t address,
                                          const Bytes &data, std::uint8_t status)
{
    const auto blocks = static_cast<std::uint16_t>((data.size() + disk::kBlockSize - 1) / disk::kBlockSize);
    PutBytes(image_, std::size_t{nextBlock_} * disk::kBlockSize, data);
    const std::size_t record = AddRecord(status, directory, BkName(name, kNameSize), nextBlock_, blocks, address,
                                         static_cast<std::uint16_t>(data.size() & 0xFFFF));
    nextBlock_ = static_cast<std::uint16_t>(nextBlock_ + blocks);
    usedBlocks_ = static_cast<std::uint16_t>(usedBlocks_ + blocks);
    return record;
}

std::size_t MicroDosImageBuilder::AddDirectory(const std::string &name, std::uint8_t number, std::uint8_t parent)
{
    Bytes marked{kDirectoryMark};
    const Bytes rest = BkName(name, kNameSize - 1);
    marked.insert(marked.end(), rest.begin(), rest.end());
    return AddRecord(number, parent, marked, nextBlock_, 0, 0, 0);
}

std::size_t MicroDosImageBuilder::AddHole(std::uint8_t status, std::uint16_t blocks)
{
    const std::size_t record = AddRecord(status, 0, BkName("GONE", kNameSize), nextBlock_, blocks, 01000, 100);
    nextBlock_ = static_cast<std::uint16_t>(nextBlock_ + blocks);
    if (status != kStatusDeleted)
        usedBlocks_ = static_cast<std::uint16_t>(usedBlocks_ + blocks);
    return record;
}

Bytes MicroDosImageBuilder::Finish()
{
    PutWord(image_, kEntryCountOffset, static_cast<std::uint16_t>(records_));
    PutWord(image_, kUsedBlocksOffset, usedBlocks_);
    Bytes end(kEntrySize, 0);
    PutBytes(image_, FieldOffset(records_, 0), end);
    PutWord(image_, FieldOffset(records_, 020), nextBlock_);
    PutWord(image_, FieldOffset(records_, 022),
            static_cast<std::uint16_t>(image_.size() / disk::kBlockSize - nextBlock_));
    return image_;
}

} // namespace disk_test
