#include "microdos_images.h"

#include "disk/boot_block.h"
#include "disk/microdos.h"

#include <algorithm>

namespace disk_test {

using namespace disk::microdos;

MicroDosFlavour MicroDosFlavour::AoDos()
{
    MicroDosFlavour flavour;
    flavour.directoriesAtFirstFileBlock = true;
    flavour.countLiveRecordsOnly = true;
    return flavour;
}

MicroDosFlavour MicroDosFlavour::Nord(const std::string &bootText)
{
    MicroDosFlavour flavour;
    flavour.mkDosLabel = false;
    flavour.firstFileBlock = 98;
    flavour.firstFileBlockInHeader = false;
    flavour.filledEndMark = true;
    flavour.catalogueCopy = true;
    flavour.bootText = bootText;
    return flavour;
}

MicroDosImageBuilder::MicroDosImageBuilder(bool mkDos, std::size_t imageSize)
    : MicroDosImageBuilder(
          [mkDos] {
              MicroDosFlavour flavour;
              flavour.mkDosLabel = mkDos;
              return flavour;
          }(),
          imageSize)
{
}

MicroDosImageBuilder::MicroDosImageBuilder(const MicroDosFlavour &flavour, std::size_t imageSize)
    : flavour_(flavour)
    , image_(imageSize)
    , nextBlock_(flavour.firstFileBlock)
    , usedBlocks_(flavour.firstFileBlock)
{
    PutWord(image_, 0, disk::kBkBootCode);
    PutBytes(image_, 2, Bytes(flavour.bootText.begin(), flavour.bootText.end()));
    PutWord(image_, kLabelOffset, kLabel);
    if (flavour.mkDosLabel)
        PutWord(image_, kMkDosLabelOffset, kMkDosLabel);
    PutWord(image_, kDiskBlocksOffset, static_cast<std::uint16_t>(imageSize / disk::kBlockSize));
    if (flavour.firstFileBlockInHeader)
        PutWord(image_, kFirstFileBlockOffset, flavour.firstFileBlock);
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
    return AddRecord(number, parent, marked,
                     flavour_.directoriesAtFirstFileBlock ? flavour_.firstFileBlock : nextBlock_, 0,
                     flavour_.catalogueCopy ? 01000 : 0, 0);
}

std::size_t MicroDosImageBuilder::AddDeleted(const std::string &name, std::uint16_t blocks)
{
    const std::size_t record = AddRecord(kStatusDeleted, kDirectoryDeleted, BkName(name, kNameSize), nextBlock_,
                                         blocks, 01000, static_cast<std::uint16_t>(blocks * disk::kBlockSize));
    nextBlock_ = static_cast<std::uint16_t>(nextBlock_ + blocks);
    ++deletedRecords_;
    return record;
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
    PutWord(image_, kEntryCountOffset,
            static_cast<std::uint16_t>(flavour_.countLiveRecordsOnly ? records_ - deletedRecords_ : records_));
    PutWord(image_, kUsedBlocksOffset, usedBlocks_);
    Bytes end(kEntrySize, flavour_.filledEndMark ? 0377 : 0);
    PutBytes(image_, FieldOffset(records_, 0), end);
    PutWord(image_, FieldOffset(records_, 020), nextBlock_);
    if (!flavour_.filledEndMark)
        PutWord(image_, FieldOffset(records_, 022),
                static_cast<std::uint16_t>(image_.size() / disk::kBlockSize - nextBlock_));
    if (flavour_.catalogueCopy) {
        const std::size_t area = 10 * disk::kBlockSize;
        std::copy(image_.begin(), image_.begin() + area, image_.begin() + area);
    }
    return image_;
}

} // namespace disk_test
