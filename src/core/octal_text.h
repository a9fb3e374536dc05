#pragma once

#include <cstdint>
#include <string>

// Addresses and lengths are shown and typed in octal.

// Exactly six octal digits of the value's low 18 bits, most significant first.
std::string WordToOctal(std::uint32_t value);
// The text without its leading zeros; never empty ("" and "000" give "0").
std::string StripLeadingZeros(std::string text);
// Reads the octal digits of a text, passing over every other character;
// saturates at 2147483647 and never fails.
std::int32_t OctalToInt(const std::string &text);
// The one form in which an address or a length is shown.
std::string OctalDisplay(std::uint32_t value);
