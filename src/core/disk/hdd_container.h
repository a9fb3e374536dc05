#pragma once

// The file a BK hard disk is kept in: a `.hdi` image, whose first 512 bytes
// are the drive's identification block as an ATA drive answers IDENTIFY
// DEVICE, followed by the disk's sectors; or a raw dump of the sectors.
// Either way every byte of the disk is stored inverted (the controller's data
// lines are active-low): InvertBytes turns them into the BK's bytes and back.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace disk {

inline constexpr std::size_t kIdentificationSize = 512;

struct DriveGeometry {
    std::uint32_t cylinders = 0;
    std::uint32_t heads = 0;
    std::uint32_t sectors = 0; // per track
    std::uint64_t Blocks() const { return std::uint64_t{cylinders} * heads * sectors; }
    bool operator==(const DriveGeometry &) const = default;
};

enum class ContainerKind { Hdi, Raw };

struct HddContainer {
    ContainerKind kind = ContainerKind::Raw;
    std::uint64_t dataOffset = 0; // where the disk's sector 0 lies in the file
    // .hdi only: what the identification block says.
    DriveGeometry geometry;
    std::uint64_t sectorCount = 0; // words 60-61
    bool integrityKept = false;    // byte 510 is 0xA5 and all 512 bytes sum to 0
    std::string model;             // the drive's model, blanks trimmed
};

// The container the file's first bytes show: an identification block whose
// integrity byte is right, or whose geometry agrees with its sector count,
// makes a `.hdi`; nothing otherwise (the file may still be a raw disk).
std::optional<HddContainer> ReadHdiHeader(std::span<const std::uint8_t> head);

// A raw disk: its sectors from the first byte.
HddContainer RawContainer();

// Flips every bit: the disk's stored bytes to the BK's, and back.
void InvertBytes(std::span<std::uint8_t> bytes);

// "hdi" or "raw", for programs.
const char *ContainerKindName(ContainerKind kind);

} // namespace disk
