#include "bkbin_format.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

Bytes Repeated(std::size_t count, unsigned char byte)
{
    return Bytes(count, byte);
}

Bytes Joined(Bytes first, const Bytes &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A 16-byte name field: the text, then blanks.
Bytes NameField(const Bytes &text)
{
    Bytes field = text;
    field.resize(kVariantNameSize, ' ');
    return field;
}

struct ChecksumCase {
    const char *row;
    Bytes data;
    std::uint16_t checksum;
};

TEST(DataChecksumTest, AddsBytesWithEndAroundCarry)
{
    const ChecksumCase cases[] = {
        {"no data", {}, 0},
        {"small bytes", {1, 2, 3}, 6},
        {"sum reaches FFFF without a carry", Repeated(257, 0xFF), 0xFFFF},
        {"the carry out of FFFF comes back as 1", Joined(Repeated(257, 0xFF), {0x01}), 0x0001},
        {"258 bytes FF: 0x100FE folds to 0x00FF", Repeated(258, 0xFF), 0x00FF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(DataChecksum(c.data), c.checksum);
    }
}

struct NameCase {
    const char *row;
    Bytes field;
    std::string text;
};

TEST(VariantNameTextTest, ShowsTheNameFieldAsText)
{
    const NameCase cases[] = {
        {"blank padding dropped", NameField({'D', 'E', 'M', 'O'}), "DEMO"},
        {"NUL padding dropped, inner blank kept", Joined({'A', ' ', 'B'}, Repeated(13, 0)), "A B"},
        {"KOI-8 capitals and small letters", NameField({0xE4, 0xC5, 0xCD, 0xCF}), "Демо"},
        {"control byte shown as _", NameField({'X', 0x01, 'Y'}), "X_Y"},
        {"all blank", Repeated(16, ' '), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(VariantNameText(c.field), c.text);
    }
}

struct Expected {
    HeaderProblem problem;
    bool hasHeader;
    std::uint16_t address;
    std::uint16_t length;
    std::uint32_t end;
    bool dataFound;
    std::uint16_t checksum;
    BkBinVariant variant = BkBinVariant::None;
    std::string name = "";
    bool storedMatches = false;
    bool pastEnd = false;
    bool belowSafe = false;
};

struct AnalysisCase {
    const char *row;
    Bytes file;
    Expected expected;
};

void ExpectAnalysis(const Bytes &file, const Expected &e)
{
    const BkBinAnalysis a = AnalyseBkBin(file, file.size());
    EXPECT_EQ(a.fileSize, file.size());
    EXPECT_EQ(a.problem, e.problem);
    EXPECT_EQ(a.Valid(), e.problem == HeaderProblem::None);
    EXPECT_EQ(a.hasHeader, e.hasHeader);
    EXPECT_EQ(a.address, e.address);
    EXPECT_EQ(a.length, e.length);
    EXPECT_EQ(a.endAddress, e.end);
    EXPECT_EQ(a.dataFound, e.dataFound);
    EXPECT_EQ(a.checksum, e.checksum);
    EXPECT_EQ(a.variant, e.variant);
    EXPECT_EQ(a.variantName, e.name);
    EXPECT_EQ(a.storedChecksumMatches, e.storedMatches);
    EXPECT_EQ(a.pastAddressSpaceEnd, e.pastEnd);
    EXPECT_EQ(a.belowSafeLoadAddress, e.belowSafe);
}

TEST(AnalyseBkBinTest, HeaderTestAndVariants)
{
    const Bytes abc = {1, 2, 3};
    const Bytes image = BkBinImage(01000, abc);
    const Bytes oneShort(image.begin(), image.end() - 1);
    using P = HeaderProblem;
    using V = BkBinVariant;
    const AnalysisCase cases[] = {
        {"valid", image, {P::None, true, 01000, 3, 01003, true, 6}},
        {"valid without data", BkBinImage(02000, {}), {P::None, true, 02000, 0, 02000, true, 0}},
        {"one byte longer than its length field", Joined(image, {0}),
         {P::LengthMismatch, true, 01000, 3, 01003, false, 0}},
        {"one byte shorter than its length field", oneShort, {P::LengthMismatch, true, 01000, 3, 01003, false, 0}},
        {"too short for a header", {0x00, 0x02, 0x00}, {P::TooShort, false, 0, 0, 0, false, 0}},
        {"empty file", {}, {P::TooShort, false, 0, 0, 0, false, 0}},
        {"largest valid file", BkBinImage(01000, Bytes(65531, 0)), {P::None, true, 01000, 65531, 01000 + 65531, true, 0,
                                                                   V::None, "", false, true}},
        {"length matches but 65536 bytes is over the limit", BkBinImage(01000, Bytes(65532, 0)),
         {P::TooLarge, true, 01000, 65532, 01000 + 65532, false, 0}},
        {"variant with checksum", Joined(image, {6, 0}),
         {P::LengthMismatch, true, 01000, 3, 01003, true, 6, V::WithChecksum, "", true}},
        {"variant with a wrong stored checksum", Joined(image, {7, 0}),
         {P::LengthMismatch, true, 01000, 3, 01003, true, 6, V::WithChecksum, "", false}},
        {"variant with name and checksum",
         Joined(Joined(Joined({0x00, 0x02, 3, 0}, NameField({'D', 'E', 'M', 'O'})), abc), {6, 0}),
         {P::LengthMismatch, true, 01000, 3, 01003, true, 6, V::WithNameAndChecksum, "DEMO", true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        ExpectAnalysis(c.file, c.expected);
    }
}

TEST(AnalyseBkBinTest, WarnsAboutTheAddressSpaceAndTheStartUpArea)
{
    using P = HeaderProblem;
    using V = BkBinVariant;
    const Bytes fill = Bytes(01000, 0);
    const AnalysisCase cases[] = {
        {"ends exactly at the top", BkBinImage(0177000, fill), {P::None, true, 0177000, 01000, 0200000, true, 0}},
        {"one byte past the top", BkBinImage(0177001, fill),
         {P::None, true, 0177001, 01000, 0200001, true, 0, V::None, "", false, true}},
        {"starts at 1000", BkBinImage(01000, {}), {P::None, true, 01000, 0, 01000, true, 0}},
        {"starts at 777", BkBinImage(0777, {}),
         {P::None, true, 0777, 0, 0777, true, 0, V::None, "", false, false, true}},
        {"a variant is warned about too", Joined(BkBinImage(0, {}), {0, 0}),
         {P::LengthMismatch, true, 0, 0, 0, true, 0, V::WithChecksum, "", true, false, true}},
        {"no warning when the header means nothing", Joined(BkBinImage(0177777, {5}), {9}),
         {P::LengthMismatch, true, 0177777, 1, 0200000, false, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        ExpectAnalysis(c.file, c.expected);
    }
}

TEST(AnalyseBkBinTest, FileLargerThanThePrefixIsTooLarge)
{
    // The caller hands over only the first kAnalysedPrefixSize bytes of a big file.
    const Bytes prefix = BkBinImage(01000, Bytes(kAnalysedPrefixSize - 4, 0));
    const BkBinAnalysis a = AnalyseBkBin(Bytes(prefix.begin(), prefix.end()), 1'000'000);
    EXPECT_EQ(a.problem, HeaderProblem::TooLarge);
    EXPECT_EQ(a.variant, BkBinVariant::None);
    EXPECT_FALSE(a.dataFound);
}

} // namespace
