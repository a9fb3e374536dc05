#pragma once

// Any program as a dump: the octal address, sixteen bytes in hexadecimal
// and the same bytes as BK characters.

#include <cstdint>
#include <span>
#include <string>

namespace view {

// "001000  C0 15 40 00 ...  |..@.|", one line for every 16 bytes, in UTF-8.
std::string HexDump(std::span<const std::uint8_t> data, std::uint16_t loadAddress);

} // namespace view
