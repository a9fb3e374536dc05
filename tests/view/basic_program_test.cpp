#include "basic_program.h"
#include "view_fixtures.h"

#include <gtest/gtest.h>

using view::ListingRefusal;

TEST(BasicProgram, StoredFormListsAsTheMachineDoes)
{
    struct Case {
        const char *name;
        std::vector<std::uint8_t> stored;
        const char *listing;
    };
    const Case cases[] = {
        {"even text", view_fixtures::StoredBasicProgram(), "10 A=1\n20 PRINT A\n30 GOTO 10\n"},
        {"odd text, a byte before the table", view_fixtures::StoredOddBasicProgram(), "10 PRINT 1\n"},
        {"odd text, any value in that byte", view_fixtures::StoredOddBasicProgram(0377), "10 PRINT 1\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const view::BasicParse parse = view::ParseBasicProgram(c.stored, view::kBasicTextAddress);
        ASSERT_EQ(parse.problem, view::BasicProblem::None);
        EXPECT_EQ(view::BasicListing(parse.lines), c.listing);
    }
}

TEST(BasicProgram, ListingMakesTheStoredForm)
{
    struct Case {
        const char *listing;
        std::vector<std::uint8_t> stored;
    };
    const Case cases[] = {
        {"10 A=1\n20 PRINT A\n30 GOTO 10\n", view_fixtures::StoredBasicProgram()},
        {"10 PRINT 1\n", view_fixtures::StoredOddBasicProgram(0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.listing);
        const view::ListingEncoding encoded = view::EncodeBasicListing(c.listing);
        ASSERT_EQ(encoded.refusal, ListingRefusal::None);
        EXPECT_EQ(encoded.stored, c.stored);
    }
}

TEST(BasicProgram, ListingsComeBackExactly)
{
    const char *const listings[] = {
        "10 PRINT \"ПРИВЕТ, МИР\"\n20 GOTO 10\n",
        "1 ' a remark\n2 ? 7\n3 CLS\n4 DEF FNA(X)=X*2\n5 IF A>1 THEN PRINT \"X\" ELSE GOTO 20\n",
        "10 FOR I=1 TO 10 STEP 2:NEXT I\n20 X=SIN(1)+ABS(-2)+LEN(A$)\n65535 END\n",
        "100 REM ┌──┐ frames too\n",
        "5 MERGE\n6 RUN\n7 FIND ELD 7\n8 _ 7\n",
    };
    for (const char *listing : listings) {
        SCOPED_TRACE(listing);
        const view::ListingEncoding encoded = view::EncodeBasicListing(listing);
        ASSERT_EQ(encoded.refusal, ListingRefusal::None);
        const view::BasicParse parse = view::ParseBasicProgram(encoded.stored, view::kBasicTextAddress);
        ASSERT_EQ(parse.problem, view::BasicProblem::None);
        EXPECT_EQ(view::BasicListing(parse.lines), listing);
    }
}

TEST(BasicProgram, TypedFormsBecomeWhatTheMachineLists)
{
    // The BASIC takes keywords in either case, without a blank after them,
    // and drops the blanks after them.
    const view::ListingEncoding encoded = view::EncodeBasicListing("10 print  b\n20 NEXTI\r\n\n30   A=1\n");
    ASSERT_EQ(encoded.refusal, ListingRefusal::None);
    const view::BasicParse parse = view::ParseBasicProgram(encoded.stored, view::kBasicTextAddress);
    EXPECT_EQ(view::BasicListing(parse.lines), "10 PRINT b\n20 NEXT I\n30 A=1\n");
}

TEST(BasicProgram, ListingRefusals)
{
    struct Case {
        const char *name;
        const char *listing;
        ListingRefusal refusal;
        std::size_t line, column;
    };
    const Case cases[] = {
        {"no number", "10 CLS\nPRINT\n", ListingRefusal::NoLineNumber, 2, 1},
        {"number too large", "65536 END\n", ListingRefusal::LineNumberTooLarge, 1, 5},
        {"not ascending", "20 CLS\n10 CLS\n", ListingRefusal::NotAscending, 2, 1},
        {"equal numbers", "20 CLS\n20 END\n", ListingRefusal::NotAscending, 2, 1},
        {"no BK code", "10 CLS\n20 PRINT \"€\"\n", ListingRefusal::NoBkCode, 2, 11},
        {"not UTF-8", "10 PRINT \"\xFF\"\n", ListingRefusal::NotUtf8, 1, 11},
        {"no lines", "\n  \r\n", ListingRefusal::NoLines, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const view::ListingEncoding encoded = view::EncodeBasicListing(c.listing);
        EXPECT_EQ(encoded.refusal, c.refusal);
        EXPECT_EQ(encoded.line, c.line);
        EXPECT_EQ(encoded.column, c.column);
        EXPECT_TRUE(encoded.stored.empty());
    }
}

TEST(BasicProgram, DataWithoutAFittingTableIsNoProgram)
{
    std::vector<std::uint8_t> program = view_fixtures::StoredBasicProgram();
    struct Case {
        const char *name;
        std::size_t offset;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"an address moved", program.size() - 6, 0x2B}, // the first line's address
        {"numbers out of order", program.size() - 10, 5}, // line 20 becomes 5
        {"a word that is not 0", program.size() - 8, 1},
        {"the table's size wrong", program.size() - 2, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> damaged = program;
        damaged[c.offset] = c.value;
        EXPECT_EQ(view::ParseBasicProgram(damaged, view::kBasicTextAddress).problem, view::BasicProblem::NoLineTable);
    }
    const std::vector<std::uint8_t> withoutSize(program.begin(), program.end() - 2);
    EXPECT_EQ(view::ParseBasicProgram(withoutSize, view::kBasicTextAddress).problem, view::BasicProblem::NoLineTable);
    std::vector<std::uint8_t> odd = view_fixtures::StoredOddBasicProgram();
    odd.erase(odd.begin() + 3); // the table right after the text, at an odd address
    EXPECT_EQ(view::ParseBasicProgram(odd, view::kBasicTextAddress).problem, view::BasicProblem::NoLineTable);
    EXPECT_EQ(view::ParseBasicProgram(program, view::kBasicTextAddress + 2).problem, view::BasicProblem::NoLineTable);
    program[0] = 0166; // a token the BASIC does not use
    EXPECT_EQ(view::ParseBasicProgram(program, view::kBasicTextAddress).problem, view::BasicProblem::UnknownToken);
}
