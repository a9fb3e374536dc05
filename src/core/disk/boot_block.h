#pragma once

// The BK starts a disk by running its first block; a block it can run begins
// with a NOP, where a PC's begins with a jump.

#include "disk_image.h"

namespace disk {

inline constexpr std::uint16_t kBkBootCode = 0240; // NOP

inline bool HasBkBootCode(const DiskImage &image) { return image.Word(0) == kBkBootCode; }

} // namespace disk
