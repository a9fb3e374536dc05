// The long listing and the comparison of two listings: the core's records,
// escapes and comparison, and `bkbin disk list --long` and `disk diff` on
// MK-DOS images the tests build.
#include "bkbin.h"
#include "disk_command_run.h"
#include "json_text.h"

#include "disk/disk_listing.h"
#include "disk/microdos.h"
#include "microdos_images.h"
#include "sha1.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <sstream>

using disk_test::MicroDosImageBuilder;
using disk_test::Pattern;

namespace {

// One catalogue record of an MK-DOS disk: a directory (number > 0) or a file.
struct Record {
    std::string name;
    std::uint8_t directory = 0; // the directory it is in
    std::uint8_t number = 0;    // a directory's own number; 0 for a file
    std::uint16_t address = 0;
    disk_test::Bytes data;
    std::uint8_t status = 0;
};

// A directory of the top level.
Record Directory(const std::string &name, std::uint8_t number)
{
    Record record;
    record.name = name;
    record.number = number;
    return record;
}

std::vector<Record> SampleRecords()
{
    return {Directory("GAMES", 1),
            {"PAC", 1, 0, 01000, Pattern(700, 1), disk::microdos::kStatusProtected},
            {"README", 0, 0, 01000, Pattern(1500, 2)},
            {"ЧИТАЙ", 0, 0, 0160000, Pattern(20, 3)}};
}

std::string Sha1Of(const disk_test::Bytes &data)
{
    return Sha1Hex(data);
}

class DiskListing : public testing::Test {
protected:
    // The records in the order given, written as an image file.
    std::string Image(const std::string &name, const std::vector<Record> &records)
    {
        MicroDosImageBuilder builder;
        for (const Record &record : records) {
            if (record.number)
                builder.AddDirectory(record.name, record.number, record.directory);
            else
                builder.AddFile(record.name, record.directory, record.address, record.data, record.status);
        }
        const disk_test::Bytes bytes = builder.Finish();
        const std::string path = dir_.file(name);
        WriteBytes(path, Bytes(bytes.begin(), bytes.end()));
        return path;
    }

    TempDir dir_;
};

TEST_F(DiskListing, LongListIsSortedByPathWhateverTheCatalogueOrder)
{
    std::vector<Record> reversed = SampleRecords();
    std::reverse(reversed.begin(), reversed.end()); // the directory's record after its file's
    const std::string first = Image("first.img", SampleRecords());
    const std::string second = Image("second.img", reversed);
    ASSERT_NE(Disk({"list", first}).out, Disk({"list", second}).out) << "the catalogues list in different orders";

    const CommandRun run = Disk({"list", "--long", first});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "dir        -      - ---- -                                        GAMES\n"
                       "file     700   1000 p--- " + Sha1Of(Pattern(700, 1)) + " GAMES/PAC\n"
                       "file    1500   1000 ---- " + Sha1Of(Pattern(1500, 2)) + " README\n"
                       "file      20 160000 ---- " + Sha1Of(Pattern(20, 3)) + " ЧИТАЙ\n");
    EXPECT_EQ(Disk({"list", "-l", second}).out, run.out);
    const CommandRun below = Disk({"list", "-l", second, "GAMES"});
    EXPECT_EQ(below.out, "file     700   1000 p--- " + Sha1Of(Pattern(700, 1)) + " GAMES/PAC\n");
    EXPECT_EQ(Disk({"diff", first, second}).status, 0);
}

TEST_F(DiskListing, DiffReportsEachChangeAndExitsOneWhenTheImagesDiffer)
{
    const std::string before = Image("before.img", SampleRecords());
    const auto changed = [](const std::function<void(std::vector<Record> &)> &change) {
        std::vector<Record> records = SampleRecords();
        change(records);
        return records;
    };
    const struct {
        const char *name;
        std::vector<Record> after;
        std::string out;
    } kCases[] = {
        {"the same files", SampleRecords(), ""},
        {"a file added",
         changed([](auto &records) { records.push_back({"NEW", 1, 0, 02000, Pattern(10, 9)}); }),
         "+ file      10   2000 ---- " + Sha1Of(Pattern(10, 9)) + " GAMES/NEW\n"},
        {"a file removed", changed([](auto &records) { records.pop_back(); }),
         "- file      20 160000 ---- " + Sha1Of(Pattern(20, 3)) + " ЧИТАЙ\n"},
        {"its data changed", changed([](auto &records) { records[2].data = Pattern(1500, 7); }), "~ README: content\n"},
        {"its size and data changed", changed([](auto &records) { records[2].data = Pattern(1400, 2); }),
         "~ README: size 1500 -> 1400, content\n"},
        {"its address changed", changed([](auto &records) { records[3].address = 01000; }),
         "~ ЧИТАЙ: address 160000 -> 1000\n"},
        {"its flags changed", changed([](auto &records) { records[1].status = 0; }), "~ GAMES/PAC: flags p--- -> ----\n"},
        {"an empty directory added", changed([](auto &records) { records.push_back(Directory("EMPTY", 2)); }),
         "+ dir        -      - ---- -                                        EMPTY\n"},
        {"a file became a directory",
         changed([](auto &records) { records[3] = Directory("ЧИТАЙ", 3); }), "~ ЧИТАЙ: type file -> dir, size 20 -> 0, "
                                                                       "address 160000 -> -, content\n"},
    };
    for (const auto &row : kCases) {
        SCOPED_TRACE(row.name);
        const std::string after = Image("after.img", row.after);
        const CommandRun run = Disk({"diff", before, after});
        EXPECT_EQ(run.out, row.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, row.out.empty() ? 0 : 1);
    }
}

TEST_F(DiskListing, DiffInJsonNamesTheChangedFieldsWithBothRecords)
{
    std::vector<Record> records = SampleRecords();
    records[3].address = 01000;
    records[3].data = Pattern(20, 8);
    const CommandRun run = Disk({"diff", "--json-lines", Image("a.img", SampleRecords()), Image("b.img", records)});
    EXPECT_EQ(run.status, 1) << run.err;
    const auto record = [](int address, const disk_test::Bytes &data) {
        return "{\"type\": \"file\", \"size\": 20, \"address\": " + std::to_string(address) +
               ", \"address_octal\": \"" + (address == 512 ? "1000" : "160000") +
               "\", \"protected\": false, \"hidden\": false, \"logical_disk\": false, \"cut\": false, \"sha1\": \"" +
               Sha1Of(data) + "\"}";
    };
    EXPECT_EQ(run.out, "{\"change\": \"changed\", \"path\": \"ЧИТАЙ\", \"changed\": [\"address\", \"content\"], \"old\": " +
                           record(0160000, Pattern(20, 3)) + ", \"new\": " + record(01000, Pattern(20, 8)) + "}\n");
}

TEST_F(DiskListing, AnImageThatCannotBeReadWholeIsTroubleAndNoDiffIsPrinted)
{
    const std::string good = Image("good.img", SampleRecords());
    const std::string missing = dir_.file("missing.img");
    const std::string notAnImage = dir_.file("note.txt");
    WriteBytes(notAnImage, Bytes{'h', 'i'});
    // A file whose blocks lie past the end of the image: part of the disk cannot be read.
    MicroDosImageBuilder builder;
    builder.AddFile("LOST", 0, 01000, Pattern(100, 4));
    disk_test::Bytes damaged = builder.Finish();
    disk_test::PutWord(damaged, MicroDosImageBuilder::FieldOffset(0, 020), 0177000);
    const std::string lost = dir_.file("lost.img");
    WriteBytes(lost, Bytes(damaged.begin(), damaged.end()));

    const struct {
        const char *name;
        std::string before, after, image;
    } kCases[] = {
        {"the first image missing", missing, good, missing},
        {"the second image missing", good, missing, missing},
        {"no disk image", good, notAnImage, notAnImage},
        {"part of a disk lost", lost, good, lost},
    };
    for (const auto &row : kCases) {
        SCOPED_TRACE(row.name);
        const CommandRun run = Disk({"diff", row.before, row.after});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("bkbin: " + row.image + ": ", 0), 0u) << run.err;
        const CommandRun json = Disk({"diff", "--json-lines", row.before, row.after});
        EXPECT_EQ(json.status, 2);
        EXPECT_EQ(json.out.rfind("{\"image\": " + JsonString(row.image) + ", \"error\": ", 0), 0u) << json.out;
        EXPECT_EQ(json.out.find("\"change\""), std::string::npos) << json.out;
    }
}

// Numbers written through a stream would take the locale's digit grouping.
struct GroupedDigits : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
    char do_decimal_point() const override { return ','; }
};

TEST_F(DiskListing, TheLinesAreTheSameInEveryLocale)
{
    // This machine may have no locales but C and C.UTF-8; a global C++ locale
    // that groups digits (as German or Russian do) shows whether any number
    // of the listing goes through the locale. The C library's formatting is
    // used for strings only.
    std::vector<Record> changed = SampleRecords();
    changed[2].data = Pattern(1400, 2);
    const std::string before = Image("before.img", SampleRecords());
    const std::string after = Image("after.img", changed);
    const CommandRun list = Disk({"list", "-l", before});
    const CommandRun diff = Disk({"diff", before, after});
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new GroupedDigits));
    const CommandRun groupedList = Disk({"list", "-l", before});
    const CommandRun groupedDiff = Disk({"diff", before, after});
    std::ostringstream probe;
    probe << 1500;
    std::locale::global(previous);
    ASSERT_EQ(probe.str(), "1.500") << "the locale groups digits";
    EXPECT_EQ(groupedList.out, list.out);
    EXPECT_EQ(groupedDiff.out, diff.out);
    EXPECT_NE(diff.out.find("1500 -> 1400"), std::string::npos) << diff.out;
}

TEST(DiskListingLine, NamesAreEscapedSoThatEachEntryStaysOneLine)
{
    const struct {
        const char *name;
        std::string in, out;
    } kNames[] = {
        {"plain", "GAME.BIN", "GAME.BIN"},
        {"Cyrillic and a no-break space", "ЧИТАЙ\xc2\xa0МЕНЯ", "ЧИТАЙ\xc2\xa0МЕНЯ"},
        {"tab, line feed, carriage return", "a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {"other C0 controls and DEL", std::string("\x00\x01\x1f\x7f", 4), "\\x00\\x01\\x1f\\x7f"},
        {"a backslash", "a\\n", "a\\\\n"},
        {"a slash inside a name", "A/B", "A\\x2fB"},
        {"C1 controls", "\xc2\x80x\xc2\x9f", "\\u0080x\\u009f"},
        {"a byte that is no UTF-8", "a\xff", "a\\xff"},
        {"a sequence cut short", "\xd0", "\\xd0"},
        {"an overlong form", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    };
    for (const auto &row : kNames) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(disk::EscapedName(row.in), row.out);
    }
    disk::ListingRecord record;
    record.names = {"DIR", "two\nlines"};
    record.size = 123456789;
    record.hidden = record.logicalDisk = record.cut = true;
    record.sha1 = std::string(40, 'f');
    EXPECT_EQ(disk::ListingLine(record), "file 123456789      - -hlc " + record.sha1 + " DIR/two\\nlines");
}

TEST(DiskListingComparison, RecordsAreMatchedByPathAndEachDifferenceNamed)
{
    const auto file = [](std::vector<std::string> names, std::uint32_t size, const char *sha1) {
        disk::ListingRecord record;
        record.names = std::move(names);
        record.size = size;
        record.address = 01000;
        record.sha1 = sha1;
        return record;
    };
    // "A B" sorts after "A" and before "A/C" only when paths are compared name by name.
    std::vector<disk::ListingRecord> before = {file({"A"}, 1, "1"), file({"A", "C"}, 2, "2"), file({"A B"}, 3, "3")};
    std::vector<disk::ListingRecord> after = {file({"A B"}, 3, "3"), file({"A", "C"}, 2, "9"), file({"A"}, 1, "1"),
                                              file({"A"}, 1, "1")};
    disk::SortListing(before);
    disk::SortListing(after);
    EXPECT_EQ(disk::ListingPath(after[2]), "A/C");
    const std::vector<disk::ListingChange> changes = disk::CompareListings(before, after);
    ASSERT_EQ(changes.size(), 2u);
    // A damaged catalogue's second "A" is one more entry.
    EXPECT_EQ(changes[0].kind, disk::ListingChangeKind::Added);
    EXPECT_EQ(disk::ListingPath(*changes[0].after), "A");
    EXPECT_EQ(changes[1].kind, disk::ListingChangeKind::Changed);
    EXPECT_EQ(disk::ListingPath(*changes[1].before), "A/C");
    EXPECT_TRUE(changes[1].fields.content);
    EXPECT_FALSE(changes[1].fields.size || changes[1].fields.address || changes[1].fields.flags || changes[1].fields.type);
    EXPECT_TRUE(disk::CompareListings(after, after).empty());
}

} // namespace
