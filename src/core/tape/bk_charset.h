#pragma once

#include "tape_format.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Program names in the BK's character codes: ASCII 32-126 as they are, and
// Cyrillic in the KOI-8 order the BK uses (lower case at 0300-0337, upper
// case at 0340-0377).
namespace tape {

struct EncodedName {
    TapeName name{};
    std::string error; // why the name cannot be written; empty when it can
};

// A UTF-8 name in BK codes, padded with blanks to 16 characters.
EncodedName EncodeBkName(const std::string &utf8);

// The name as UTF-8, without its padding (trailing blanks and zero bytes).
// Codes with no character become '_'.
std::string DecodeBkName(const TapeName &name);

// Any run of BK codes as UTF-8, each code for itself. Codes with no
// character become '_' and clear *allDecoded when it is given.
std::string DecodeBkText(std::span<const std::uint8_t> codes, bool *allDecoded = nullptr);

} // namespace tape
