#pragma once

// CSIDOS 3: a BK system of its own kind, not of the MicroDOS family. Its
// catalogue fills blocks 2-9 with records of 20 bytes; each file is one
// contiguous run of blocks (see csidos.cpp).

#include "disk_image.h"
#include "disk_systems.h"

#include <cstdint>

namespace disk {

namespace csidos {
inline constexpr std::uint64_t kFirstCatalogueBlock = 2;
inline constexpr std::uint64_t kCatalogueBlocks = 8;     // blocks 2-9
inline constexpr std::uint64_t kFirstDataBlock = 10;
inline constexpr std::uint64_t kBlockHeaderSize = 014;   // each catalogue block's own number, and room
inline constexpr std::uint64_t kDiskBlocksOffset = 2;    // in block 2
inline constexpr std::uint64_t kMarkOffset = 4;          // in block 2: three words 0123123
inline constexpr std::uint16_t kMark = 0123123;
inline constexpr std::uint64_t kRecordSize = 024;
inline constexpr std::size_t kRecordsPerBlock = 25;
// Fields of a record.
inline constexpr std::size_t kPlaceOffset = 0;     // the directory it lies in (1: the top); 0376 ends
inline constexpr std::size_t kFlagsOffset = 1;
inline constexpr std::size_t kNameOffset = 2;      // 8 KOI-8 codes
inline constexpr std::size_t kNameSize = 8;
inline constexpr std::size_t kExtensionOffset = 012; // 3 codes
inline constexpr std::size_t kExtensionSize = 3;
inline constexpr std::size_t kNumberOffset = 015;  // a directory's own number
inline constexpr std::size_t kFirstBlockOffset = 016;
inline constexpr std::size_t kAddressOffset = 020;
inline constexpr std::size_t kLengthOffset = 022;
inline constexpr std::uint8_t kTop = 1;
inline constexpr std::uint8_t kEndMark = 0376;
inline constexpr std::uint8_t kSystemRecord = 0200; // in the place byte: the system's own file, at the top
inline constexpr std::uint8_t kFlagProtected = 0200;
} // namespace csidos

bool RecogniseCsiDos(const DiskImage &image);
DiskCatalogue ReadCsiDos(const DiskImage &image);

extern const DiskSystem kCsiDosSystem;

} // namespace disk
