/*
 * Exercises the disk core on catalogues built in memory, so no file system has to be parsed first.
 * Selected entry indices go to PlanExtraction, which settles output names and forms, and
 * WriteExtraction then carries that plan out against an image. The planning, selection and check
 * tests need only a catalogue, while the writing tests share a fixture that adds an image and a
 * temporary directory. Results are compared by position, so the order of entries in each catalogue
 * matters.
 */
#include "disk/disk_check.h"
#include "disk/disk_extraction.h"
#include "disk/disk_selection.h"

#include "disk_test_images.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using disk::DiskCatalogue;
using disk::DiskEntry;
using disk::EntryType;
using disk::OutputForm;
using disk::OutputOutcome;
using disk::RawReason;
using disk_test::Pattern;

namespace {

// The size and offset count bytes in the image. The default address is octal, 01000 being 512, and
// std::nullopt makes a file without an address, which PlanExtraction can only plan as raw.
DiskEntry File(std::vector<std::string> names, std::uint32_t size, std::optional<std::uint16_t> address = 01000,
               std::uint64_t offset = 0)
{
    DiskEntry entry;
    entry.names = std::move(names);
    // Joins the components with slashes, so {"A", "B", "Y"} gives the path "A/B/Y".
    for (const std::string &name : entry.names)
        entry.path += (entry.path.empty() ? "" : "/") + name;
    entry.size = size;
    entry.address = address;
    // An empty file gets no extent at all rather than one of length zero; Directory relies on this
    // too.
    if (size > 0)
        entry.data.push_back({offset, size});
    return entry;
}

DiskEntry Directory(std::vector<std::string> names)
{
    DiskEntry entry = File(std::move(names), 0, std::nullopt);
    entry.type = EntryType::Directory;
    return entry;
}

// An empty path list selects every file. The result holds indices into catalogue.entries, with
// directories left out.
std::vector<std::size_t> AllFiles(const DiskCatalogue &catalogue)
{
    return disk::SelectFiles(catalogue, {}).files;
}

TEST(ExtractionPlan, NamesAreSafeNumberedAndGetBinOnce)
{
    DiskCatalogue catalogue;
    struct Row {
        DiskEntry entry;
        std::vector<std::string> output;
        OutputForm form;
        RawReason reason;
    };
    // Row order matters, because a name taken by an earlier row numbers the later ones. Case is
    // ignored in that comparison, so "game" becomes "game-3.bin" after the two GAME rows, and the
    // empty name gets "_-2.bin" because ".." already took "_.bin". The sizes 65535 and 65536
    // straddle the largest length a 16-bit header word can hold.
    const Row rows[] = {
        {File({"GAME"}, 10), {"GAME.bin"}, OutputForm::BkBin, RawReason::None},
        {File({"IMAP.BIN"}, 10), {"IMAP.BIN"}, OutputForm::BkBin, RawReason::None},
        {File({"GAME"}, 10), {"GAME-2.bin"}, OutputForm::BkBin, RawReason::None},
        {File({"game"}, 10), {"game-3.bin"}, OutputForm::BkBin, RawReason::None},
        {File({"a/b:c"}, 10), {"a_b_c.bin"}, OutputForm::BkBin, RawReason::None},
        {File({".."}, 10), {"_.bin"}, OutputForm::BkBin, RawReason::None},
        {File({""}, 10), {"_-2.bin"}, OutputForm::BkBin, RawReason::None},
        {File({"CON"}, 10), {"CON_.bin"}, OutputForm::BkBin, RawReason::None},
        {File({"Игры", "ТЕТРИС"}, 10), {"Игры", "ТЕТРИС.bin"}, OutputForm::BkBin, RawReason::None},
        {File({"BIG"}, 65536), {"BIG"}, OutputForm::Raw, RawReason::TooLarge},
        {File({"LARGEST"}, 65535), {"LARGEST.bin"}, OutputForm::BkBin, RawReason::None},
        {File({"PLAIN"}, 10, std::nullopt), {"PLAIN"}, OutputForm::Raw, RawReason::NoAddress},
    };
    for (const Row &row : rows)
        catalogue.entries.push_back(row.entry);
    const std::vector<disk::PlannedOutput> plan = disk::PlanExtraction(catalogue, AllFiles(catalogue), false);
    ASSERT_EQ(plan.size(), std::size(rows));
    for (std::size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(rows[i].entry.path);
        // Holds because the catalogue has no directories, so plan positions and entry indices
        // coincide.
        EXPECT_EQ(plan[i].entry, i);
        EXPECT_EQ(plan[i].names, rows[i].output);
        EXPECT_EQ(plan[i].form, rows[i].form);
        EXPECT_EQ(plan[i].rawReason, rows[i].reason);
    }
    EXPECT_TRUE(disk::RawReasonWarning(RawReason::TooLarge));
    EXPECT_FALSE(disk::RawReasonWarning(RawReason::Asked));
}

TEST(ExtractionPlan, RawKeepsNamesAndNeverTakesADirectorysName)
{
    DiskCatalogue catalogue;
    // The file DIR comes before the directory DIR, yet it is the file that gets renamed, so
    // directory names must be reserved before files are named. "x.bin" keeps its name because
    // "X.BIN" lies in another directory.
    catalogue.entries = {File({"DIR"}, 5), Directory({"DIR"}), File({"DIR", "X.BIN"}, 5), File({"x.bin"}, 5)};
    const std::vector<disk::PlannedOutput> plan = disk::PlanExtraction(catalogue, AllFiles(catalogue), true);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].names, (std::vector<std::string>{"DIR-2"}));
    EXPECT_EQ(plan[1].names, (std::vector<std::string>{"DIR", "X.BIN"}));
    EXPECT_EQ(plan[2].names, (std::vector<std::string>{"x.bin"}));
    for (const disk::PlannedOutput &planned : plan)
        EXPECT_EQ(planned.rawReason, RawReason::Asked);
}

TEST(DiskSelection, PathsNameFilesOrEverythingBelowADirectory)
{
    DiskCatalogue catalogue;
    catalogue.entries = {Directory({"A"}), File({"A", "X"}, 1), Directory({"A", "B"}), File({"A", "B", "Y"}, 1),
                         File({"AB"}, 1), File({"Z"}, 1)};
    // The directory itself (index 0) is not in its own result, but the subdirectory (index 2) is.
    // "AB" stays out because whole components are compared, not a text prefix.
    EXPECT_EQ(disk::EntriesBelow(catalogue, "A/"), (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(disk::EntriesBelow(catalogue, "/A//B"), (std::vector<std::size_t>{3}));
    EXPECT_EQ(disk::EntriesBelow(catalogue, "Z"), (std::vector<std::size_t>{5}));
    EXPECT_EQ(disk::EntriesBelow(catalogue, "")->size(), 6u);
    // An unknown path gives no value, which keeps it distinct from a directory that holds nothing.
    EXPECT_FALSE(disk::EntriesBelow(catalogue, "A/C").has_value());
    // Index 3 is reached through both "A/B" and "A/B/Y" but appears once, and the files come back
    // in catalogue order, not in the order asked.
    const disk::FileSelection selection = disk::SelectFiles(catalogue, {"Z", "A/B", "A/B/Y", "NONE"});
    EXPECT_EQ(selection.files, (std::vector<std::size_t>{3, 5}));
    EXPECT_EQ(selection.missing, (std::vector<std::string>{"NONE"}));
}

TEST(DiskCheck, ReportsEachPairOfFilesThatShareBytes)
{
    DiskCatalogue catalogue;
    // The byte ranges are A 10240 to 11263, B 10752 to 11263, C 11264 to 11363 and D 10000 to
    // 10599. C starts right where A and B end, so it touches them without sharing anything.
    catalogue.entries = {File({"A"}, 1024, 01000, 10240), File({"B"}, 512, 01000, 10752),
                         File({"C"}, 100, 01000, 11264), File({"D"}, 600, 01000, 10000)};
    const std::vector<disk::DiskProblem> problems = disk::CheckDisk(catalogue);
    std::vector<std::string> lines;
    for (const disk::DiskProblem &problem : problems) {
        EXPECT_EQ(problem.kind, disk::ProblemKind::Overlap);
        lines.push_back(problem.path + ": " + problem.text);
    }
    // Each pair is reported once, under the file that starts later in the image.
    EXPECT_EQ(lines, (std::vector<std::string>{"A: shares blocks with D", "B: shares blocks with A"}));
}

// Holds an image, a catalogue and a finished plan over a fresh temporary directory for each test,
// so a test only has to prepare the destination and call Write.
class ExtractionWriting : public testing::Test {
protected:
    ExtractionWriting() : image_(Pattern(4096, 9))
    {
        // The directory yields no result of its own: result 0 is the file inside it and result 1
        // is RAW.
        catalogue_.entries = {Directory({"Игры"}), File({"Игры", "ТЕТРИС"}, 700, 02000, 100), File({"RAW"}, 30, std::nullopt, 50)};
        plan_ = disk::PlanExtraction(catalogue_, AllFiles(catalogue_), false);
    }

    std::vector<disk::OutputResult> Write(bool replace)
    {
        return disk::WriteExtraction(image_, catalogue_, plan_, dir_.path().string(), replace);
    }

    // A UTF-8 path in the destination (TempDir::file takes the ANSI code page on Windows).
    std::string Inside(const std::string &name) const { return dir_.path().string() + "/" + name; }

    // The range must lie within the 4096-byte image, since the result of Bytes is dereferenced
    // unchecked.
    disk_test::Bytes Slice(std::size_t offset, std::size_t count) const
    {
        const auto bytes = *image_.Bytes(offset, count);
        return {bytes.begin(), bytes.end()};
    }

    TempDir dir_;
    disk::DiskImage image_;
    DiskCatalogue catalogue_;
    std::vector<disk::PlannedOutput> plan_;
};

TEST_F(ExtractionWriting, WritesBkBinAndRawFilesInTheImagesDirectories)
{
    const std::vector<disk::OutputResult> results = Write(false);
    ASSERT_EQ(results.size(), 2u);
    for (const disk::OutputResult &result : results)
        EXPECT_EQ(result.outcome, OutputOutcome::Written) << EnglishText(disk::OutputReason(result));
    // Two little-endian words head the file: the address 0x0400 (octal 02000) and the length
    // 0x02BC (700).
    disk_test::Bytes expected{0x00, 0x04, 0xBC, 0x02};
    const disk_test::Bytes data = Slice(100, 700);
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(disk_test::ReadUtf8File(Inside("Игры/ТЕТРИС.bin")), expected);
    EXPECT_EQ(disk_test::ReadUtf8File(dir_.file("RAW")), Slice(50, 30));
}

TEST_F(ExtractionWriting, ReplacesAnExistingFileOnlyWhenAsked)
{
    WriteBytes(dir_.file("RAW"), {'o', 'l', 'd'});
    const std::vector<disk::OutputResult> refused = Write(false);
    EXPECT_EQ(refused[1].outcome, OutputOutcome::Exists);
    EXPECT_EQ(refused[1].path, disk::OutputPath(dir_.path().string(), {"RAW"}));
    EXPECT_EQ(ReadBytes(dir_.file("RAW")), (Bytes{'o', 'l', 'd'}));
    // The same plan is written again, so this also replaces the other file, which the first call
    // created.
    EXPECT_EQ(Write(true)[1].outcome, OutputOutcome::Written);
    EXPECT_EQ(ReadBytes(dir_.file("RAW")).size(), 30u);
}

TEST_F(ExtractionWriting, RefusesWhatStandsInTheWayOfADirectory)
{
    // A regular file takes the name that the first output needs for its directory.
    disk_test::WriteUtf8File(Inside("Игры"), {'x'});
    const std::vector<disk::OutputResult> results = Write(false);
    EXPECT_EQ(results[0].outcome, OutputOutcome::NotDirectory);
    EXPECT_EQ(results[1].outcome, OutputOutcome::Written); // the rest go on
}

#ifndef _WIN32
TEST_F(ExtractionWriting, NeverFollowsASymbolicLinkOutOfTheDestination)
{
    TempDir outside;
    std::filesystem::create_directory_symlink(outside.path(), dir_.path() / "Игры");
    // The link dangles, so opening it for writing would create "target" outside. The empty listing
    // at the end therefore shows that neither link was followed, even with replace on.
    std::filesystem::create_symlink(outside.path() / "target", dir_.path() / "RAW");
    const std::vector<disk::OutputResult> results = Write(true);
    EXPECT_EQ(results[0].outcome, OutputOutcome::LinkInPath);
    EXPECT_EQ(results[1].outcome, OutputOutcome::LinkInPath);
    EXPECT_TRUE(outside.entries().empty());
}
#endif

} // namespace
