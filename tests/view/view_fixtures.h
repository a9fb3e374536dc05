#pragma once

// Small programs of each kind, written here byte by byte.

#include <cstdint>
#include <string>
#include <vector>

namespace view_fixtures {

// Appends words, low byte first.
inline void AppendWords(std::vector<std::uint8_t> &bytes, std::initializer_list<std::uint16_t> words)
{
    for (const std::uint16_t word : words) {
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
}

inline std::vector<std::uint8_t> Bytes(const std::string &text)
{
    return {text.begin(), text.end()};
}

// "10 A=1", "20 PRINT A", "30 GOTO 10" as the BASIC saves them, loaded at
// 03052: the lines, their table last line first (0, address, number), and
// the table's size in bytes.
inline std::vector<std::uint8_t> StoredBasicProgram()
{
    std::vector<std::uint8_t> bytes = Bytes(std::string("\0A=1\n", 5) + "$A\n" + "\022" "10\n");
    AppendWords(bytes, {0, 03062, 30, 0, 03057, 20, 0, 03052, 10, 18});
    return bytes;
}

// "10 PRINT 1" as the BASIC saves it: three bytes of text leave the next
// address odd, so one byte (here 025, whatever the BASIC's memory held)
// comes before the table.
inline std::vector<std::uint8_t> StoredOddBasicProgram(std::uint8_t evening = 025)
{
    std::vector<std::uint8_t> bytes = {044, '1', 012, evening};
    AppendWords(bytes, {0, 03052, 10, 6});
    return bytes;
}

} // namespace view_fixtures
