#pragma once

#include "bkbin_format.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The BK-0010 ROM's standard tape format.
//
// The signal is a square wave. Every element is one full period of it, and
// the lengths of the periods carry the information:
//   - "0": a short period; "1": a period a little over twice as long;
//   - a marker: a run of "0" periods, one very long period, then a "1" and a
//     "0" that end it;
//   - a bit: its data period ("0" or "1") followed by a "0" period, so that
//     the reader keeps time; bytes go least significant bit first.
// A recording holds the pilot marker (4096 short periods), the header marker
// (8), the 20-byte header (address, length, 16-byte name), the data marker
// (8), the data, the 16-bit checksum, and the trailer marker (256, its first
// period lengthened).
namespace tape {

// Period lengths in the ROM's time units, 1/128,000 s on a BK-0010 at 3 MHz
// (a "0" half-period comes to about 176 microseconds).
inline constexpr double kUnitSeconds = 1.0 / 128000.0;
inline constexpr std::uint16_t kZeroPeriod = 45;     // 23 high + 22 low
inline constexpr std::uint16_t kOnePeriod = 102;     // 51 + 51
inline constexpr std::uint16_t kLongPeriod = 205;    // 105 + 100, the marker's long period
inline constexpr std::uint16_t kSyncZeroPeriod = 46; // 24 + 22, the marker's closing "0"
inline constexpr std::uint16_t kTrailerExtra = 256;  // added to the trailer's first period

inline constexpr int kPilotPeriods = 4096;
inline constexpr int kBlockMarkerPeriods = 8;
inline constexpr int kTrailerPeriods = 256;

inline constexpr std::size_t kNameSize = 16;
inline constexpr std::size_t kHeaderSize = 4 + kNameSize;
using TapeName = std::array<std::uint8_t, kNameSize>;

// One program as the tape holds it.
struct TapeProgram {
    std::uint16_t address = 0;
    TapeName name{};                // BK character codes, padded with blanks
    std::vector<std::uint8_t> data; // at most 65,535 bytes
};

// The checksum of the data block: the BK-BIN data checksum (bkbin_format.h).
inline std::uint16_t TapeChecksum(const std::vector<std::uint8_t> &bytes)
{
    return DataChecksum(bytes);
}

} // namespace tape
