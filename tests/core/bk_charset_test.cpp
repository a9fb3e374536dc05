#include "bk_charset.h"

#include <gtest/gtest.h>

namespace {

tape::TapeName Padded(std::initializer_list<std::uint8_t> codes)
{
    tape::TapeName name;
    name.fill(' ');
    std::copy(codes.begin(), codes.end(), name.begin());
    return name;
}

TEST(BkCharset, EncodesLatinPunctuationAndCyrillicInKoi8Order)
{
    struct Case {
        const char *name;
        std::string text;
        tape::TapeName codes;
    } cases[] = {
        {"latin and punctuation", "Ab-1.(x)", Padded({'A', 'b', '-', '1', '.', '(', 'x', ')'})},
        {"cyrillic upper case", "ЮАБЯЪ", Padded({0340, 0341, 0342, 0361, 0377})},
        {"cyrillic lower case", "юабяъ", Padded({0300, 0301, 0302, 0321, 0337})},
        {"sixteen characters", "0123456789ABCDEF", Padded({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'})},
        {"empty", "", Padded({})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const tape::EncodedName encoded = tape::EncodeBkName(c.text);
        EXPECT_FALSE(encoded.error);
        EXPECT_EQ(encoded.name, c.codes);
        EXPECT_EQ(tape::DecodeBkName(encoded.name), c.text);
    }
}

TEST(BkCharset, RefusesWhatTheBkCannotHold)
{
    struct Case {
        const char *name;
        std::string text;
        std::string error;
    } cases[] = {
        {"seventeen characters", "0123456789ABCDEFG", "the name is longer than 16 characters"},
        {"letter yo", "Ёлка", "the name holds a character the BK cannot show: 'Ё'"},
        {"accented letter", "café", "the name holds a character the BK cannot show: 'é'"},
        {"tab", "a\tb", "the name holds a character the BK cannot show"},
        {"emoji", "a\xF0\x9F\x98\x80", "the name holds a character the BK cannot show"},
        {"broken utf-8", "a\xD0", "the name is not valid UTF-8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EnglishText(tape::EncodeBkName(c.text).error), c.error);
    }
}

TEST(BkCharset, DecodingDropsPaddingAndMarksCodesWithoutCharacters)
{
    tape::TapeName name{};
    name[0] = 'A';
    name[1] = 0x01;
    name[2] = 0240;
    name[3] = 'Z';
    name[4] = ' ';
    EXPECT_EQ(tape::DecodeBkName(name), "A__Z");
}

TEST(BkCharset, DecodesTextOfAnyLengthAndTellsTheFirstCodeWithoutCharacter)
{
    const std::uint8_t eleven[] = {0363, 0324, 0301, 0322, 0331, 0305, 0240, 0x01, ' ', ' ', 0};
    const tape::DecodedText decoded = tape::DecodeBkText(eleven);
    EXPECT_EQ(decoded.text, "Старые__");
    EXPECT_EQ(decoded.firstUndecodable, std::uint8_t{0240});
    const std::uint8_t clean[] = {'A', '.', 'B'};
    EXPECT_EQ(tape::DecodeBkText(clean).firstUndecodable, std::nullopt);
    EXPECT_EQ(tape::DecodeBkText({}).text, "");
}

} // namespace
