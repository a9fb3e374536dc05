#pragma once

// Everything the program knows about BK-BIN files: the header layout, the
// header test and the size rule every command applies, building a file, the
// data checksum, and the analysis info shows.

#include "little_endian.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A BK-BIN file: 16-bit load address, 16-bit data length (both little-endian),
// then exactly that many data bytes and nothing after them.
inline constexpr std::size_t kBkBinHeaderSize = 4;
// Every program file the program reads must be smaller than this; only a
// plain file added to a disk may be as large as the disk keeps (program_file.h).
inline constexpr std::uint64_t kReadLimit = 65536;
// The largest load address (octal 177777).
inline constexpr std::int32_t kMaxLoadAddress = 65535;

// A file of fileSize bytes whose length field says dataLength is a valid BK-BIN file.
inline bool HeaderMatchesSize(std::uint64_t fileSize, std::uint32_t dataLength)
{
    return fileSize >= kBkBinHeaderSize && fileSize - kBkBinHeaderSize == dataLength;
}

// Why a file fails the header test: the length field must fit the file's
// size, and the file must be smaller than the read limit.
enum class HeaderProblem { None, TooShort, TooLarge, LengthMismatch };
HeaderProblem BkBinHeaderTest(std::uint64_t fileSize, std::uint16_t lengthField);

// A BK-BIN file's header for a program of dataSize bytes loaded at address.
std::array<std::uint8_t, kBkBinHeaderSize> BkBinHeader(std::uint16_t address, std::size_t dataSize);

// The 16-bit checksum the BK tape loader computes: each byte added to a
// 16-bit sum, with the carry out of the top bit added back in at once.
std::uint16_t DataChecksum(std::span<const std::uint8_t> data);

// Layouts that other tools write under the same extension.
enum class BkBinVariant {
    None,
    WithChecksum,        // address, length, data, 2-byte checksum: size = length + 6
    WithNameAndChecksum, // address, length, 16-byte name, data, checksum: size = length + 22
};

// Bytes of the 16-byte name field in the second variant.
inline constexpr std::size_t kVariantNameSize = 16;
// How many leading bytes of a file the analysis needs at most: the largest
// variant file (length 65535, name and checksum).
inline constexpr std::size_t kAnalysedPrefixSize = 65535 + 4 + kVariantNameSize + 2;
// Images at or above this address end below this, the first address past 64 KiB.
inline constexpr std::uint32_t kAddressSpaceEnd = 0200000;
// Load addresses below this lie in the area the system uses at start-up.
inline constexpr std::uint32_t kLowestSafeLoadAddress = 01000;

struct BkBinAnalysis {
    std::uint64_t fileSize = 0;
    HeaderProblem problem = HeaderProblem::None;
    bool hasHeader = false;      // at least the address and length fields are there
    std::uint16_t address = 0;   // as the header says
    std::uint16_t length = 0;    // as the header says
    std::uint32_t endAddress = 0; // address + length: the first address after the image

    BkBinVariant variant = BkBinVariant::None; // only looked for when the header test fails
    std::string variantName;                    // the name field of WithNameAndChecksum, as UTF-8
    std::uint16_t storedChecksum = 0;           // the variant's own checksum word
    bool storedChecksumMatches = false;

    bool dataFound = false;      // valid or a variant: the data and checksum below are known
    std::uint16_t checksum = 0;  // DataChecksum of the data

    bool pastAddressSpaceEnd = false; // the image runs beyond the 64 KiB address space
    bool belowSafeLoadAddress = false; // loaded into the start-up area

    bool Valid() const { return problem == HeaderProblem::None; }
};

// The name field of the second variant as text, in the BK's character
// codes as the tape names are (bk_charset.h).
std::string VariantNameText(std::span<const std::uint8_t> field);

// Analyses a file of fileSize bytes; prefix holds its first
// min(fileSize, kAnalysedPrefixSize) bytes.
BkBinAnalysis AnalyseBkBin(std::span<const std::uint8_t> prefix, std::uint64_t fileSize);
