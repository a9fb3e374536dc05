#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// What info finds out about one file from its size and its first bytes.

// Why a file fails the header test the window applies before it reads a BK-BIN file.
enum class HeaderProblem { None, TooShort, TooLarge, LengthMismatch };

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

// The 16-bit checksum the BK tape loader computes: each byte added to a
// 16-bit sum, with the carry out of the top bit added back in at once.
std::uint16_t DataChecksum(std::span<const std::uint8_t> data);

// The name field of the second variant as text: ASCII as it is, KOI-8 letters
// as Cyrillic, anything else as "?", trailing blanks and NULs dropped.
std::string VariantNameText(std::span<const std::uint8_t> field);

// Analyses a file of fileSize bytes; prefix holds its first
// min(fileSize, kAnalysedPrefixSize) bytes.
BkBinAnalysis AnalyseBkBin(std::span<const std::uint8_t> prefix, std::uint64_t fileSize);
