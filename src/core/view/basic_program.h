#pragma once

// A BASIC program in the form the BK's BASIC saves it (CSAVE "NAME" writes
// NAME.COD, loaded at 03052): the text of each line (the statement's keyword
// as one token byte, the rest as typed, line feed 012 at the end) one after
// another; one byte more when that leaves the next address odd (the BASIC
// writes whatever its memory held there); the table of line numbers, last
// line first, each entry three words: 0, the address of the line's token,
// the line number; last, one word: the table's size in bytes. CLOAD reads
// the same layout back. In memory the BASIC keeps the table at the top of
// memory, growing down; the file holds it right after the lines.

#include "bk_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace view {

// Where the BASIC puts the first line of a program.
inline constexpr std::uint16_t kBasicTextAddress = 03052;

struct BasicLine {
    std::uint16_t number = 0;
    std::uint8_t token = 0;           // the statement; 0 for none (an assignment without LET)
    std::vector<std::uint8_t> rest;   // the rest of the line, in BK codes
};

// The keyword of a statement token, or nullptr for 0 and codes the BASIC does not use.
const char *BasicKeyword(std::uint8_t token);

enum class BasicProblem {
    None,
    NoLineTable,     // no table of line numbers (and its size) at the end that fits the lines before it
    UnknownToken,    // a line starts with a code that is no statement the BASIC knows
};

struct BasicParse {
    std::vector<BasicLine> lines;
    BasicProblem problem = BasicProblem::None;
    std::size_t problemLine = 0; // index in lines (UnknownToken)
};

// Reads the stored form loaded at loadAddress.
BasicParse ParseBasicProgram(std::span<const std::uint8_t> data, std::uint16_t loadAddress);

// The listing as LIST prints it: "10 PRINT A", one line a line, in UTF-8.
std::string BasicListing(const std::vector<BasicLine> &lines, ControlCodes controls = ControlCodes::Kept);

enum class ListingRefusal {
    None,
    NoLineNumber,       // a line that does not start with a number
    LineNumberTooLarge, // over 65535
    NotAscending,       // a number not above the one before it
    NotUtf8,
    NoBkCode,           // a character the BK has no code for
    TooLong,            // the program would not fit in the BK's 64 KB
    NoLines,            // not one line: the BASIC saves no file for an empty program
};

struct ListingEncoding {
    std::vector<std::uint8_t> stored; // for kBasicTextAddress, when refusal is None
    ListingRefusal refusal = ListingRefusal::None;
    std::size_t line = 0;   // of the listing, from 1 (0 for NoLines)
    std::size_t column = 0; // from 1, for NoBkCode and NotUtf8
    char32_t character = 0; // NoBkCode
};

// The stored form of a listing (UTF-8, lines "NUMBER STATEMENT"; blank lines
// are skipped), for loading at kBasicTextAddress.
ListingEncoding EncodeBasicListing(const std::string &listing);

} // namespace view
