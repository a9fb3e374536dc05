#include "temp_names.h"

#include <gtest/gtest.h>

TEST(TempNames, NameHoldsTargetWriterAndNumber)
{
    const std::string prefix = TempNamePrefix("demo.bin", 200, false);
    EXPECT_EQ(prefix, ".demo.bin.");
    EXPECT_EQ(TempName(prefix, 4242, 17), ".demo.bin.4242.17.tmp");
}

TEST(TempNames, LongNamesAreCutAtACharacterBoundary)
{
    // "я" is 2 bytes in UTF-8 and 1 unit in UTF-16; "😀" is 4 bytes and 2 units.
    EXPECT_EQ(TempNamePrefix("ab", 2, false), ".ab.");
    EXPECT_EQ(TempNamePrefix("abc", 2, false), ".ab.");
    EXPECT_EQ(TempNamePrefix("aяb", 2, false), ".a.") << "a 2-byte letter does not fit into 1 byte";
    EXPECT_EQ(TempNamePrefix("aяb", 2, true), ".aя.");
    EXPECT_EQ(TempNamePrefix("a\xF0\x9F\x98\x80", 2, true), ".a.") << "a surrogate pair does not fit into 1 unit";
    EXPECT_EQ(TempNamePrefix("a\xF0\x9F\x98\x80", 3, true), ".a\xF0\x9F\x98\x80.");
    EXPECT_EQ(TempNamePrefix(std::string(300, 'x'), 200, false).size(), 202u);
}
