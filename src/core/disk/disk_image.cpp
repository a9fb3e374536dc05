#include "disk_image.h"

namespace disk {

std::optional<std::uint8_t> DiskImage::Byte(std::uint64_t offset) const
{
    if (!Contains(offset, 1))
        return std::nullopt;
    return bytes_[offset];
}

std::optional<std::uint16_t> DiskImage::Word(std::uint64_t offset) const
{
    if (!Contains(offset, 2))
        return std::nullopt;
    return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
}

std::optional<std::span<const std::uint8_t>> DiskImage::Bytes(std::uint64_t offset, std::uint64_t count) const
{
    if (!Contains(offset, count))
        return std::nullopt;
    return std::span<const std::uint8_t>(bytes_).subspan(offset, count);
}

std::vector<std::uint8_t> ReadFileData(const DiskImage &image, const DiskEntry &entry)
{
    std::vector<std::uint8_t> data;
    for (const Extent &extent : entry.data) {
        if (const auto piece = image.Bytes(extent.offset, extent.length))
            data.insert(data.end(), piece->begin(), piece->end());
    }
    return data;
}

} // namespace disk
