#include "bk_charset.h"

#include <algorithm>
#include <cstdint>

namespace tape {
namespace {

// Cyrillic lower-case letters at codes 0300-0337, in KOI-8 order, as code
// points; the upper-case letter of each sits 040 higher.
constexpr char32_t kKoiLower[32] = {
    U'ю', U'а', U'б', U'ц', U'д', U'е', U'ф', U'г', U'х', U'и', U'й', U'к', U'л', U'м', U'н', U'о',
    U'п', U'я', U'р', U'с', U'т', U'у', U'ж', U'в', U'ь', U'ы', U'з', U'ш', U'э', U'щ', U'ч', U'ъ',
};

// The box-drawing and graphic characters at codes 0240-0277, as the BK-0010's
// font draws them.
constexpr char32_t kGraphics[32] = {
    U'π', U'┴', U'♥', U'┐', U'╡', U'├', U'└', U'═', U'╤', U'♦', U'┌', U'┬', U'╨', U'↓', U'┼', U'║',
    U'┤', U'←', U'╬', U'↑', U'♣', U'─', U'╫', U'│', U'♠', U'┘', U'╪', U'╥', U'╧', U'╞', U'→', U'▒',
};
constexpr char32_t kSolidBlock = U'█'; // code 0177

std::optional<std::uint8_t> BkCode(char32_t c)
{
    if (c >= 0x20 && c <= 0x7E)
        return static_cast<std::uint8_t>(c);
    for (int i = 0; i < 32; ++i) {
        if (kKoiLower[i] == c)
            return static_cast<std::uint8_t>(0300 + i);
        if (kKoiLower[i] - 0x20 == c) // upper case: U+0410-042F lie 0x20 below
            return static_cast<std::uint8_t>(0340 + i);
    }
    return std::nullopt;
}

} // namespace

std::optional<char32_t> NextUtf8CodePoint(const std::string &text, std::size_t &pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    const int extra = lead < 0x80            ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    if (extra < 0 || pos + static_cast<std::size_t>(extra) >= text.size())
        return std::nullopt;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    // Overlong forms and surrogates are not UTF-8.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    pos += static_cast<std::size_t>(extra) + 1;
    return c;
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t BkCharacter(std::uint8_t code)
{
    if (code < 0177 || (code >= 0200 && code < 0240))
        return code;
    if (code == 0177)
        return kSolidBlock;
    if (code < 0300)
        return kGraphics[code - 0240];
    return code >= 0340 ? kKoiLower[code - 0340] - 0x20 : kKoiLower[code - 0300];
}

std::optional<std::uint8_t> BkCodeOfCharacter(char32_t c)
{
    if (c < 0177 || (c >= 0200 && c < 0240))
        return static_cast<std::uint8_t>(c);
    if (c == kSolidBlock)
        return std::uint8_t{0177};
    for (int i = 0; i < 32; ++i)
        if (kGraphics[i] == c)
            return static_cast<std::uint8_t>(0240 + i);
    return BkCode(c);
}

EncodedText EncodeBkText(const std::string &utf8)
{
    EncodedText result;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::optional<char32_t> c = NextUtf8CodePoint(utf8, pos);
        if (!c) {
            result.error = Because(ReasonCode::NameNotUtf8);
            return result;
        }
        const std::optional<std::uint8_t> code = BkCode(*c);
        if (!code) {
            std::string shown;
            if (*c < 0x800)
                AppendUtf8(shown, *c);
            result.error = shown.empty() || *c < 0x20 ? Because(ReasonCode::NameHasCharacterWithoutCode)
                                                      : Because(ReasonCode::NameHasCharacterWithoutCodeShown, shown);
            return result;
        }
        result.codes.push_back(*code);
    }
    return result;
}

EncodedName EncodeBkName(const std::string &utf8)
{
    EncodedName result;
    result.name.fill(' ');
    EncodedText text = EncodeBkText(utf8);
    if (text.error) {
        result.error = std::move(text.error);
    } else if (text.codes.size() > kNameSize) {
        result.error = Because(ReasonCode::NameLongerThanTape);
    } else {
        std::copy(text.codes.begin(), text.codes.end(), result.name.begin());
    }
    return result;
}

std::string DecodeBkName(const TapeName &name)
{
    return DecodeBkText(name).text;
}

DecodedText DecodeBkText(std::span<const std::uint8_t> codes)
{
    std::size_t length = codes.size();
    while (length > 0 && (codes[length - 1] == ' ' || codes[length - 1] == 0))
        --length;
    DecodedText decoded;
    for (const std::uint8_t code : codes.first(length)) {
        if (code >= 0x20 && code <= 0x7E) {
            decoded.text += static_cast<char>(code);
        } else if (code >= 0300) {
            AppendUtf8(decoded.text, code >= 0340 ? kKoiLower[code - 0340] - 0x20 : kKoiLower[code - 0300]);
        } else {
            decoded.text += '_';
            if (!decoded.firstUndecodable)
                decoded.firstUndecodable = code;
        }
    }
    return decoded;
}

} // namespace tape
