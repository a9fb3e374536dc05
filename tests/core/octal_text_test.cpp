#include "octal_text.h"

#include <gtest/gtest.h>

TEST(OctalText, RendersSixDigitsAndDisplayForm)
{
    struct Case {
        std::uint32_t value;
        const char *sixDigits;
        const char *display;
    } cases[] = {
        {0, "000000", "0"},           {512, "001000", "1000"},       {65535, "177777", "177777"},
        {65536, "200000", "200000"},  {262143, "777777", "777777"},  {262144, "000000", "0"},
        {0xFFFFFFFFu, "777777", "777777"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(WordToOctal(c.value), c.sixDigits);
        EXPECT_EQ(OctalDisplay(c.value), c.display);
    }
}

TEST(OctalText, StripsOnlyLeadingZeroDigits)
{
    struct Case {
        const char *text;
        const char *stripped;
    } cases[] = {
        {"", "0"}, {"000000", "0"}, {"0", "0"}, {"000100", "100"}, {"100", "100"}, {" 0010", " 0010"}, {"0a0", "a0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StripLeadingZeros(c.text), c.stripped);
    }
}

TEST(OctalText, ReadsOctalDigitsPassingOverTheRest)
{
    struct Case {
        const char *text;
        std::int32_t value;
    } cases[] = {
        {"1000", 512},
        {"0001000", 512},
        {"177777", 65535},
        {"200000", 65536},
        {"18", 1},
        {"1 000", 512},
        {"", 0},
        {"xyz-", 0},
        {"192", 10}, // the 9 is passed over: "12"
        {"7777777777", 1073741823},
        {"17777777777", 2147483647},
        {"20000000000", 2147483647},
        {"77777777777777777777777", 2147483647},
        {"0000000000000000000000001", 1},
        {"\xD0\xB0" "7", 7}, // bytes from 128 up are passed over
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OctalToInt(c.text), c.value);
    }
}

TEST(OctalText, DisplayFormReadsBackForEveryWord)
{
    for (std::uint32_t value = 0; value <= 65535; ++value)
        ASSERT_EQ(OctalToInt(OctalDisplay(value)), static_cast<std::int32_t>(value)) << value;
}
