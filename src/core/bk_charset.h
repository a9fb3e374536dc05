#pragma once

#include "tape_format.h"
#include "typed_reason.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Program names in the BK's character codes: ASCII 32-126 as they are, and
// Cyrillic in the KOI-8 order the BK uses (lower case at 0300-0337, upper
// case at 0340-0377).
namespace tape {

struct EncodedName {
    TapeName name{};
    Reason error; // why the name cannot be written; none when it can
};

// UTF-8 text in BK codes, one code a character; error says why it cannot be
// written (a character with no code, or text that is not UTF-8).
struct EncodedText {
    std::vector<std::uint8_t> codes;
    Reason error; // none when every character has a code
};
EncodedText EncodeBkText(const std::string &utf8);

// A UTF-8 name in BK codes, padded with blanks to 16 characters.
EncodedName EncodeBkName(const std::string &utf8);

// The name as UTF-8, without its padding (trailing blanks and zero bytes).
// Codes with no character become '_'.
std::string DecodeBkName(const TapeName &name);

// Text of any length in BK codes, decoded as DecodeBkName does; also says
// which code had no character, for readers that report it.
struct DecodedText {
    std::string text;
    std::optional<std::uint8_t> firstUndecodable;
};
DecodedText DecodeBkText(std::span<const std::uint8_t> codes);

// The whole BK character set, one character a code, for text files rather
// than names: ASCII and Cyrillic as above, the box-drawing and graphic
// characters at 0240-0277 and the block at 0177 as their Unicode
// equivalents, and the control codes (0-037, 0200-0237) as the control
// characters of the same number, so that every code has one character and
// back.
char32_t BkCharacter(std::uint8_t code);
// The code of a character in that set, or nothing when the BK has none.
std::optional<std::uint8_t> BkCodeOfCharacter(char32_t c);

// UTF-8 one code point at a time: the next code point at pos (pos moves
// past it), or nothing for a malformed sequence (pos unchanged).
std::optional<char32_t> NextUtf8CodePoint(const std::string &text, std::size_t &pos);
void AppendUtf8(std::string &out, char32_t c);

} // namespace tape
