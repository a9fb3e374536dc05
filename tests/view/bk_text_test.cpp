#include "bk_text.h"

#include <gtest/gtest.h>

using view::BkTextRefusal;

TEST(BkText, EveryCodeComesBackFromItsCharacter)
{
    std::vector<std::uint8_t> codes;
    for (int code = 0; code < 256; ++code)
        codes.push_back(static_cast<std::uint8_t>(code));
    const view::BkTextEncoding back = view::Utf8ToBkText(view::BkTextToUtf8(codes));
    ASSERT_EQ(back.refusal, BkTextRefusal::None);
    EXPECT_EQ(back.codes, codes);
}

TEST(BkText, CyrillicAndBoxDrawingBothWays)
{
    // KOI-8 letters, the frame pieces and the block of the BK's font.
    const std::string text = "┌──┐\n│Юя│ π█\n└──┘ ▒→\n";
    const view::BkTextEncoding codes = view::Utf8ToBkText(text);
    ASSERT_EQ(codes.refusal, BkTextRefusal::None);
    const std::vector<std::uint8_t> expected = {0252, 0265, 0265, 0243, 012, 0267, 0340, 0321, 0267, 040, 0240,
                                                0177, 012,  0246, 0265, 0265, 0271, 040,  0277, 0276, 012};
    EXPECT_EQ(codes.codes, expected);
    EXPECT_EQ(view::BkTextToUtf8(codes.codes), text);
}

TEST(BkText, ShownControlCodesArePictures)
{
    const std::vector<std::uint8_t> codes = {'a', 033, '\t', 0200, '\n'};
    EXPECT_EQ(view::BkTextToUtf8(codes, view::ControlCodes::Shown), "a␛\t·\n");
}

TEST(BkText, RefusalsNameLineAndColumn)
{
    struct Case {
        const char *name;
        std::string text;
        BkTextRefusal refusal;
        std::size_t line, column;
        char32_t character;
    };
    const Case cases[] = {
        {"euro sign on line 2", "abc\nde€f", BkTextRefusal::NoBkCode, 2, 3, U'€'},
        {"latin letter with accent first", "é", BkTextRefusal::NoBkCode, 1, 1, U'é'},
        {"Cyrillic counts as one column", "Жж\nЖЁ", BkTextRefusal::NoBkCode, 2, 2, U'Ё'},
        {"cut UTF-8 sequence", "ab\xD0", BkTextRefusal::NotUtf8, 1, 3, 0},
        {"overlong slash", "a\xC0\xAF", BkTextRefusal::NotUtf8, 1, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const view::BkTextEncoding result = view::Utf8ToBkText(c.text);
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_EQ(result.position.line, c.line);
        EXPECT_EQ(result.position.column, c.column);
        EXPECT_EQ(result.character, c.character);
        EXPECT_TRUE(result.codes.empty());
    }
    EXPECT_EQ(view::DescribeCharacter(U'€'), "'€' (U+20AC)");
}
