#pragma once

#include <cstddef>
#include <cstdint>

// A BK-BIN file: 16-bit load address, 16-bit data length (both little-endian),
// then exactly that many data bytes and nothing after them.
inline constexpr std::size_t kBkBinHeaderSize = 4;
// Every file the program reads must be smaller than this.
inline constexpr std::uint64_t kReadLimit = 65536;
// The largest load address (octal 177777).
inline constexpr std::int32_t kMaxLoadAddress = 65535;

inline std::uint16_t ReadLe16(const std::uint8_t *bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline void WriteLe16(std::uint16_t value, std::uint8_t *bytes)
{
    bytes[0] = static_cast<std::uint8_t>(value & 0xFFu);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

// A file of fileSize bytes whose length field says dataLength is a valid BK-BIN file.
inline bool HeaderMatchesSize(std::uint64_t fileSize, std::uint32_t dataLength)
{
    return fileSize >= kBkBinHeaderSize && fileSize - kBkBinHeaderSize == dataLength;
}
