#include "hex_dump.h"

#include "bk_charset.h"

#include <algorithm>
#include <cstdio>

namespace view {

std::string HexDump(std::span<const std::uint8_t> data, std::uint16_t loadAddress)
{
    constexpr std::size_t kPerLine = 16;
    std::string dump;
    dump.reserve(data.size() * 6);
    for (std::size_t offset = 0; offset < data.size(); offset += kPerLine) {
        const std::span<const std::uint8_t> line = data.subspan(offset, std::min(kPerLine, data.size() - offset));
        char text[16];
        std::snprintf(text, sizeof text, "%06o ", static_cast<unsigned>((loadAddress + offset) & 0xFFFF));
        dump += text;
        for (std::size_t i = 0; i < kPerLine; ++i) {
            if (i < line.size())
                std::snprintf(text, sizeof text, " %02X", line[i]);
            else
                std::snprintf(text, sizeof text, "   ");
            dump += text;
        }
        dump += "  |";
        for (const std::uint8_t code : line) {
            const char32_t c = tape::BkCharacter(code);
            if (c < 040 || (c >= 0177 && c < 0240))
                dump += '.';
            else
                tape::AppendUtf8(dump, c);
        }
        dump += "|\n";
    }
    return dump;
}

} // namespace view
