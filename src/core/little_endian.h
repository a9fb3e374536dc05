#pragma once

#include <cstdint>

// Little-endian numbers (low byte first), as BK-BIN headers, tape blocks and
// WAV headers store them.

inline std::uint16_t ReadLe16(const std::uint8_t *bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t ReadLe32(const std::uint8_t *bytes)
{
    return std::uint32_t{ReadLe16(bytes)} | std::uint32_t{ReadLe16(bytes + 2)} << 16;
}

inline void WriteLe16(std::uint16_t value, std::uint8_t *bytes)
{
    bytes[0] = static_cast<std::uint8_t>(value & 0xFFu);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void WriteLe32(std::uint32_t value, std::uint8_t *bytes)
{
    WriteLe16(static_cast<std::uint16_t>(value & 0xFFFFu), bytes);
    WriteLe16(static_cast<std::uint16_t>(value >> 16), bytes + 2);
}
