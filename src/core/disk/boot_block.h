#pragma once

// The BK starts a disk by running its first block; a block it can run begins
// with a NOP, where a PC's begins with a jump.

#include "disk_image.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace disk {

inline constexpr std::uint16_t kBkBootCode = 0240; // NOP

inline bool HasBkBootCode(const DiskImage &image) { return image.Word(0) == kBkBootCode; }

// The release a boot block names after its system's name: "3.5" from
// "NORD v3.5, ..." with name "NORD v"; empty where the block has no such text.
inline std::string ReleaseInBootBlock(const DiskImage &image, std::string_view name)
{
    const auto block = image.Bytes(0, std::min<std::uint64_t>(kBlockSize, image.Size()));
    if (!block)
        return "";
    const std::string_view text(reinterpret_cast<const char *>(block->data()), block->size());
    const std::size_t at = text.find(name);
    if (at == std::string_view::npos)
        return "";
    std::string release;
    for (std::size_t i = at + name.size(); i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); ++i)
        release += text[i];
    while (!release.empty() && release.back() == '.')
        release.pop_back();
    return release.find_first_of("0123456789") == std::string::npos ? "" : release;
}

} // namespace disk
