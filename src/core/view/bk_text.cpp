#include "bk_text.h"

#include "bk_charset.h"

#include <cstdio>

namespace view {

std::string BkTextToUtf8(std::span<const std::uint8_t> codes, ControlCodes controls)
{
    std::string text;
    text.reserve(codes.size() * 2);
    for (const std::uint8_t code : codes) {
        char32_t c = tape::BkCharacter(code);
        if (controls == ControlCodes::Shown && code != '\n' && code != '\t') {
            if (c < 040)
                c = 0x2400 + c; // the Control Pictures block: "␀", "␛"...
            else if (c >= 0200 && c < 0240)
                c = U'·';       // no picture exists for these; they draw nothing on the BK
        }
        tape::AppendUtf8(text, c);
    }
    return text;
}

BkTextEncoding Utf8ToBkText(const std::string &utf8)
{
    BkTextEncoding result;
    result.codes.reserve(utf8.size());
    TextPosition here;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::optional<char32_t> c = tape::NextUtf8CodePoint(utf8, pos);
        if (!c) {
            result.refusal = BkTextRefusal::NotUtf8;
            result.position = here;
            result.codes.clear();
            return result;
        }
        const std::optional<std::uint8_t> code = tape::BkCodeOfCharacter(*c);
        if (!code) {
            result.refusal = BkTextRefusal::NoBkCode;
            result.position = here;
            result.character = *c;
            result.codes.clear();
            return result;
        }
        result.codes.push_back(*code);
        if (*c == '\n') {
            ++here.line;
            here.column = 1;
        } else {
            ++here.column;
        }
    }
    return result;
}

std::string DescribeCharacter(char32_t c)
{
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return number;
    std::string shown = "'";
    tape::AppendUtf8(shown, c);
    return shown + "' (" + number + ")";
}

} // namespace view
