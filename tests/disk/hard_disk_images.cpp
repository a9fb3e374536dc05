#include "hard_disk_images.h"

#include "andos.h"
#include "disk/disk_edit.h"
#include "disk/disk_systems.h"
#include "mkdos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace disk_test {
namespace {

void PutLe16(Bytes &bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Word i of block 7 stands for address 176000 + 2i.
void PutTableWord(Bytes &block, unsigned address, std::uint16_t value)
{
    PutLe16(block, address - 0176000, value);
}

disk::DiskImage VolumeWith(const disk::DiskSystem *system, std::size_t size, const std::vector<disk::EditStep> &steps)
{
    disk::CreateResult refusal;
    std::optional<disk::DiskImage> image = disk::BlankImage({system, size, ""}, refusal);
    EXPECT_TRUE(image);
    const disk::EditResult result = disk::EditInMemory(*image, steps);
    EXPECT_EQ(result.outcome, disk::EditOutcome::Written);
    return *image;
}

Bytes BytesOf(const disk::DiskImage &image)
{
    return Bytes(image.All().begin(), image.All().end());
}

disk::EditStep Add(const std::string &name, std::size_t size, unsigned seed)
{
    Bytes data(size);
    std::iota(data.begin(), data.end(), static_cast<std::uint8_t>(seed));
    return {disk::EditStepKind::Add, "", {name, 01000, std::move(data)}, false};
}

} // namespace

Bytes IdentificationBlock(const disk::DriveGeometry &geometry)
{
    Bytes block(disk::kIdentificationSize, 0);
    PutLe16(block, 2 * 1, static_cast<std::uint16_t>(geometry.cylinders));
    PutLe16(block, 2 * 3, static_cast<std::uint16_t>(geometry.heads));
    PutLe16(block, 2 * 5, 512); // bytes a sector
    PutLe16(block, 2 * 6, static_cast<std::uint16_t>(geometry.sectors));
    const std::uint64_t sectors = geometry.Blocks();
    PutLe16(block, 2 * 60, static_cast<std::uint16_t>(sectors & 0xFFFF));
    PutLe16(block, 2 * 61, static_cast<std::uint16_t>(sectors >> 16));
    std::string model = "TEST IDE DISK";
    model.resize(40, ' ');
    for (std::size_t i = 0; i < model.size(); i += 2) { // ATA strings keep each pair swapped
        block[2 * 27 + i] = static_cast<std::uint8_t>(model[i + 1]);
        block[2 * 27 + i + 1] = static_cast<std::uint8_t>(model[i]);
    }
    block[510] = 0xA5;
    const unsigned sum = std::accumulate(block.begin(), block.end() - 1, 0u);
    block[511] = static_cast<std::uint8_t>(-sum & 0xFF);
    return block;
}

Bytes AltProTableBlock(const HardDiskSpec &spec)
{
    Bytes block(disk::kBlockSize, 0);
    PutTableWord(block, 0176776, static_cast<std::uint16_t>(spec.geometry.cylinders));
    PutTableWord(block, 0176774, static_cast<std::uint16_t>(spec.geometry.heads));
    PutTableWord(block, 0176772, static_cast<std::uint16_t>(spec.geometry.sectors));
    const unsigned count = spec.count.value_or(static_cast<unsigned>(spec.disks.size()));
    PutTableWord(block, 0176770, static_cast<std::uint16_t>((spec.bootDrive << 8) | (count & 0xFF)));
    unsigned address = 0176766;
    for (const LogicalDiskSpec &disk : spec.disks) {
        PutTableWord(block, address, disk.writeProtected ? static_cast<std::uint16_t>(~disk.start) : disk.start);
        PutTableWord(block, address - 2, disk.blocks);
        address -= 4;
    }
    return block;
}

Bytes BuildHardDisk(const HardDiskSpec &spec)
{
    // At least up to the table, even for a geometry of zero.
    Bytes disk(static_cast<std::size_t>(std::max<std::uint64_t>(spec.geometry.Blocks(), 8) * disk::kBlockSize), 0);
    const Bytes table = AltProTableBlock(spec);
    std::copy(table.begin(), table.end(), disk.begin() + 7 * disk::kBlockSize);
    for (const LogicalDiskSpec &logical : spec.disks) {
        const std::uint64_t first =
            (static_cast<std::uint64_t>(logical.start >> 4) * spec.geometry.heads + (logical.start & 15u)) * spec.geometry.sectors;
        const std::size_t at = static_cast<std::size_t>(first * disk::kBlockSize);
        const std::size_t fits = at < disk.size() ? std::min(logical.volume.size(), disk.size() - at) : 0;
        std::copy(logical.volume.begin(), logical.volume.begin() + static_cast<std::ptrdiff_t>(fits),
                  disk.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (spec.blocksKept != 0)
        disk.resize(std::min(disk.size(), spec.blocksKept * disk::kBlockSize));
    disk::InvertBytes(disk);
    if (!spec.hdi)
        return disk;
    Bytes file = IdentificationBlock(spec.geometry);
    file.insert(file.end(), disk.begin(), disk.end());
    return file;
}

HardDiskSpec SampleHardDiskSpec()
{
    HardDiskSpec spec;
    spec.geometry = {6, 16, 40};
    spec.bootDrive = 1;
    const disk::DiskImage mkdos = VolumeWith(&disk::kMkDosSystem, disk::kImageSize800, {Add("ALPHA", 3000, 1)});
    const disk::DiskImage beta = VolumeWith(&disk::kAndosSystem, disk::kImageSize400, {Add("BETA.TXT", 700, 2)});
    // The last file lies beyond the cut: ANDOS fills its clusters in order,
    // so a large file between puts "LAST.TXT" near the volume's end.
    const disk::DiskImage cut =
        VolumeWith(&disk::kAndosSystem, disk::kImageSize400,
                   {Add("FIRST.TXT", 1000, 3), Add("MIDDLE.BIN", 300000, 4), Add("LAST.TXT", 2000, 5)});
    spec.disks = {{1, 1600, false, BytesOf(mkdos)}, {41, 800, true, BytesOf(beta)}, {61, 800, false, BytesOf(cut)}};
    spec.blocksKept = 2440 + 300;
    return spec;
}

} // namespace disk_test
