#pragma once

// Text files in the BK's character set, and UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace view {

// How the BK's control codes come out.
enum class ControlCodes {
    Kept,  // as the control character of the same number: an exact copy, for conversion
    Shown, // but tab and line feed, as visible pictures (U+2400...): for reading on a terminal
};

// BK text (line feed 012 ends a line) as UTF-8, one character a code.
std::string BkTextToUtf8(std::span<const std::uint8_t> codes, ControlCodes controls = ControlCodes::Kept);

// Where in a UTF-8 text a character is: both counted from 1, columns in characters.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

enum class BkTextRefusal {
    None,
    NotUtf8,     // a byte sequence that is no UTF-8
    NoBkCode,    // a character the BK has no code for
};

struct BkTextEncoding {
    std::vector<std::uint8_t> codes; // the whole text, when refusal is None
    BkTextRefusal refusal = BkTextRefusal::None;
    TextPosition position;           // of the refused character
    char32_t character = 0;          // the refused character (NoBkCode)
};

// UTF-8 as BK text; the first character that has no BK code stops it.
BkTextEncoding Utf8ToBkText(const std::string &utf8);

// The refused character written for a message: "'X' (U+0058)".
std::string DescribeCharacter(char32_t c);

} // namespace view
