#include "bkbin.h"

#include <gtest/gtest.h>

namespace {

struct AcceptedAddress {
    const char *row;
    const char *text;
    std::uint16_t value;
};

TEST(AddressArgumentTest, AcceptsOctalDigitsUpTo177777)
{
    const AcceptedAddress cases[] = {
        {"zero", "0", 0},
        {"usual start", "1000", 01000},
        {"leading zeros", "0001000", 01000},
        {"highest", "177777", 0177777},
        {"many leading zeros before the highest", "0000000000177777", 0177777},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const AddressArgument result = CheckAddressArgument(c.text);
        EXPECT_TRUE(result.valid);
        EXPECT_EQ(result.value, c.value);
        EXPECT_EQ(result.error, "");
    }
}

struct RefusedAddress {
    const char *row;
    const char *text;
    const char *errorPart; // a piece the message must hold so that the user sees what is wrong
};

TEST(AddressArgumentTest, RefusesEverythingElseWithAReason)
{
    const RefusedAddress cases[] = {
        {"empty", "", "empty"},
        {"digit 8", "1800", "not octal"},
        {"digit 9", "9", "not octal"},
        {"hexadecimal prefix", "0x200", "not octal"},
        {"sign", "-1000", "not octal"},
        {"blank inside", "10 00", "not octal"},
        {"trailing blank", "1000 ", "not octal"},
        {"first value above the limit", "200000", "too large"},
        {"long digit run that would wrap a 32-bit sum", "40000000000001000", "too large"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const AddressArgument result = CheckAddressArgument(c.text);
        EXPECT_FALSE(result.valid);
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
    }
}

} // namespace
