/*
 * Decides whether a file begins with a drive's identification block and extracts the geometry,
 * sector count and model from it. It also supplies the container for raw dumps and the bit
 * inversion used on the disk's data. The identification block itself is read as stored, without
 * inversion.
 */
#include "hdd_container.h"

#include "little_endian.h"

#include <numeric>

namespace disk {
namespace {

// These are indexes of 16-bit words, so the byte offset is twice the number: the sector count at
// word 60 starts at byte 120.
constexpr std::size_t kCylindersWord = 1;
constexpr std::size_t kHeadsWord = 3;
constexpr std::size_t kSectorsWord = 6;
constexpr std::size_t kSectorCountWords = 60;
constexpr std::size_t kModelWords = 27; // 20 words of the model's characters
constexpr std::size_t kModelLength = 40;
constexpr std::size_t kSignatureByte = 510;
constexpr std::uint8_t kSignature = 0xA5;

// Does no bounds check; ReadHdiHeader makes sure of a full 512-byte block first.
std::uint16_t WordAt(std::span<const std::uint8_t> block, std::size_t word)
{
    return ReadLe16(block.data() + 2 * word);
}

// ATA strings keep each pair of characters swapped.
std::string AtaString(std::span<const std::uint8_t> block, std::size_t firstWord, std::size_t length)
{
    std::string text;
    // Takes two bytes a turn, so length must be even. Stored bytes "BA" come out as "AB".
    for (std::size_t i = 0; i < length; i += 2) {
        const std::uint8_t *pair = block.data() + 2 * firstWord + i;
        text += static_cast<char>(pair[1]);
        text += static_cast<char>(pair[0]);
    }
    // Zero bytes become blanks so that the trim below removes them along with ordinary padding;
    // other unprintable bytes show as '?'.
    for (char &c : text)
        if (c == '\0')
            c = ' ';
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

} // namespace

std::optional<HddContainer> ReadHdiHeader(std::span<const std::uint8_t> head)
{
    if (head.size() < kIdentificationSize)
        return std::nullopt;
    const std::span<const std::uint8_t> block = head.first(kIdentificationSize);
    HddContainer container;
    container.kind = ContainerKind::Hdi;
    container.dataOffset = kIdentificationSize;
    container.geometry = {WordAt(block, kCylindersWord), WordAt(block, kHeadsWord), WordAt(block, kSectorsWord)};
    container.sectorCount = ReadLe32(block.data() + 2 * kSectorCountWords);
    // The sum includes the signature byte. The 0u start value makes the addition unsigned int, as
    // a byte-sized total would wrap; 512 bytes reach at most 130560.
    const unsigned sum = std::accumulate(block.begin(), block.end(), 0u);
    container.integrityKept = block[kSignatureByte] == kSignature && sum % 256 == 0;
    // The nonzero test matters for a block of zeros, where both counts would agree at 0. A match
    // is, for example, 1024 cylinders, 16 heads and 63 sectors with a count of 1032192.
    const bool geometryAgrees = container.geometry.Blocks() != 0 && container.geometry.Blocks() == container.sectorCount;
    if (!container.integrityKept && !geometryAgrees)
        return std::nullopt;
    container.model = AtaString(block, kModelWords, kModelLength);
    return container;
}

HddContainer RawContainer()
{
    return {};
}

void InvertBytes(std::span<std::uint8_t> bytes)
{
    for (std::uint8_t &byte : bytes)
        byte = static_cast<std::uint8_t>(~byte);
}

const char *ContainerKindName(ContainerKind kind)
{
    return kind == ContainerKind::Hdi ? "hdi" : "raw";
}

} // namespace disk
