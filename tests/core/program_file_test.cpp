// The one reader of program files and the one rewrite of a file read whole.
#include "program_file.h"
#include "in_out_error.h"
#include "whole_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kDiskLimit = 2 * 1024 * 1024; // what disk add allows a plain file

Bytes Data(const ProgramContents &contents)
{
    return Bytes(contents.Data().begin(), contents.Data().end());
}

struct ReadCase {
    const char *row;
    const char *name;
    Bytes content;
    ProgramForm form;
    std::uint64_t plainLimit;
    // What the read gives.
    bool bkBin;
    bool tooLarge;
    HeaderProblem problem;
    std::uint16_t address;       // of a valid BK-BIN file
    std::uint16_t lengthField;   // as read, when a header was read
    std::optional<Bytes> data;   // the program; unset: nothing read
};

std::vector<ReadCase> ReadCases()
{
    const Bytes ten = PatternBytes(10);
    const Bytes valid = BkBinImage(01000, ten);
    using P = HeaderProblem;
    const auto F = ProgramForm::ByName;
    return {
        {"plain file: its bytes whole", "prog.dat", ten, F, kReadLimit, false, false, P::None, 0, 0, ten},
        {"BK-BIN: address and data after the header", "prog.bin", valid, F, kReadLimit, true, false, P::None, 01000, 10,
         ten},
        {"BK-BIN name in capitals", "PROG.BIN", valid, F, kReadLimit, true, false, P::None, 01000, 10, ten},
        {"an earlier .bin: a plain name", "x.bin.bin", valid, F, kReadLimit, false, false, P::None, 0, 0, valid},
        {"length field does not fit: read whole, as plain bytes", "bad.bin", {0, 2, 5, 0, 1, 2}, F, kReadLimit, true,
         false, P::LengthMismatch, 0, 5, Bytes{0, 2, 5, 0, 1, 2}},
        {"too short for the header", "short.bin", {1, 2}, F, kReadLimit, true, false, P::TooShort, 0, 0, Bytes{1, 2}},
        {"empty BK-BIN name", "empty.bin", {}, F, kReadLimit, true, false, P::TooShort, 0, 0, Bytes{}},
        {"largest BK-BIN file: 65535 bytes", "big.bin", BkBinImage(0, PatternBytes(65531)), F, kReadLimit, true, false,
         P::None, 0, 65531, PatternBytes(65531)},
        {"BK-BIN file of 65536 bytes: not read", "big.bin", BkBinImage(0, PatternBytes(65532)), F, kReadLimit, true,
         true, P::TooLarge, 0, 0, std::nullopt},
        {"BK-BIN file keeps its rule where plain files may be larger", "big.bin", BkBinImage(0, PatternBytes(65532)), F,
         kDiskLimit, true, true, P::TooLarge, 0, 0, std::nullopt},
        {"plain file of 65536 bytes: not read", "big.dat", PatternBytes(65536), F, kReadLimit, false, true, P::None, 0,
         0, std::nullopt},
        {"plain file read up to a larger limit", "big.dat", PatternBytes(67571), F, kDiskLimit, false, false, P::None, 0,
         0, PatternBytes(67571)},
        {"plain file at that limit: not read", "huge.dat", PatternBytes(kDiskLimit), F, kDiskLimit, false, true,
         P::None, 0, 0, std::nullopt},
        {"a .bin name read as plain: header and all", "prog.bin", valid, ProgramForm::Plain, kReadLimit, false, false,
         P::None, 0, 0, valid},
        {"a .bin name read as plain up to the larger limit", "big.bin", PatternBytes(67571), ProgramForm::Plain,
         kDiskLimit, false, false, P::None, 0, 0, PatternBytes(67571)},
    };
}

TEST(ProgramFileTest, ReadsByNameUnderTheOneSizeRule)
{
    for (const ReadCase &row : ReadCases()) {
        SCOPED_TRACE(row.row);
        TempDir dir;
        const std::string path = dir.file(row.name);
        WriteBytes(path, row.content);
        const ProgramRead read = ReadProgramFile(path, row.form, row.plainLimit);
        ASSERT_EQ(read.look.kind, InputKind::Regular);
        const ProgramContents &program = read.contents;
        EXPECT_EQ(program.size, row.content.size());
        EXPECT_EQ(program.bkBin, row.bkBin);
        EXPECT_EQ(program.tooLarge, row.tooLarge);
        EXPECT_EQ(program.header.problem, row.problem);
        EXPECT_EQ(program.header.lengthField, row.lengthField);
        const bool valid = row.bkBin && row.problem == HeaderProblem::None;
        EXPECT_EQ(program.ValidBkBin(), valid);
        if (valid) {
            EXPECT_EQ(program.header.address, row.address);
        }
        if (row.data) {
            EXPECT_EQ(Bytes(program.bytes.begin(), program.bytes.end()), row.content) << "the whole file is kept";
            EXPECT_EQ(Data(program), *row.data);
        } else {
            EXPECT_TRUE(program.bytes.empty());
        }
    }
}

TEST(ProgramFileTest, NoRegularFileIsOnlyLookedAt)
{
    TempDir dir;
    fs::create_directory(dir.file("folder.bin"));
    const struct {
        const char *row;
        std::string path;
        InputKind kind;
    } rows[] = {
        {"missing", dir.file("gone.bin"), InputKind::Missing},
        {"a directory", dir.file("folder.bin"), InputKind::Directory},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        const ProgramRead read = ReadProgramFile(row.path);
        EXPECT_EQ(read.look.kind, row.kind);
        EXPECT_EQ(read.contents.size, 0u);
        EXPECT_FALSE(read.contents.bkBin);
    }
}

// The identity is the file's as it was opened: a replacement made after the
// read is told from it.
TEST(ProgramFileTest, TheIdentityIsThatOfTheBytesRead)
{
    TempDir dir;
    const std::string path = dir.file("prog.bin");
    WriteBytes(path, BkBinImage(01000, PatternBytes(10)));
    const ProgramRead read = ReadProgramFile(path);
    EXPECT_EQ(read.contents.identity, InputFile(path).Identity());
    WriteBytes(path + ".new", BkBinImage(02000, PatternBytes(10)));
    fs::rename(path + ".new", path);
    EXPECT_FALSE(read.contents.identity.SameFileAs(InputFile(path).Identity()));
}

// The converter reports the header before the data is read: the data read
// afterwards goes with the header as it was read, which is not read again.
TEST(ProgramFileTest, TheHeaderIsReadOnceBeforeTheData)
{
    TempDir dir;
    const std::string path = dir.file("prog.bin");
    WriteBytes(path, BkBinImage(01000, PatternBytes(8)));
    ProgramFile file(path);
    const ProgramHeader &header = file.ReadHeader();
    ASSERT_TRUE(header.read);
    EXPECT_EQ(header.address, 01000);
    EXPECT_EQ(header.problem, HeaderProblem::None);
    // Another program changes the address field between the two steps.
    WriteBytes(path, BkBinImage(07000, PatternBytes(8)));
    file.ReadData();
    EXPECT_EQ(Bytes(file.Contents().bytes.begin(), file.Contents().bytes.end()), BkBinImage(01000, PatternBytes(8)));
    EXPECT_EQ(Data(file.Contents()), PatternBytes(8));
}

// A file that shrank after it was measured is not taken short.
TEST(WholeFileTest, AFileCutAfterMeasuringFailsTheRead)
{
    TempDir dir;
    const std::string path = dir.file("image");
    WriteBytes(path, PatternBytes(1000));
    InputFile input(path);
    fs::resize_file(path, 100);
    try {
        ReadWholeFile(input);
        FAIL() << "read a file shorter than measured";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.ErrorCode(), IoCode::ReadBeyondEnd);
    }
}

// The new version replaces the file only while it is still the one read;
// another program's version written meanwhile stays.
TEST(WholeFileTest, ARewriteReplacesOnlyTheFileThatWasRead)
{
    const struct {
        const char *row;
        std::function<void(const std::string &)> change;
        bool replaced;
    } rows[] = {
        {"unchanged", [](const std::string &) {}, true},
        {"rewritten with another size", [](const std::string &p) { WriteBytes(p, {9, 9}); }, false},
        {"rewritten, same size, later time",
         [](const std::string &p) {
             WriteBytes(p, {9, 9, 9});
             fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(1));
         },
         false},
        {"replaced by another file",
         [](const std::string &p) {
             WriteBytes(p + ".new", {9, 9, 9});
             fs::rename(p + ".new", p);
         },
         false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        TempDir dir;
        const std::string path = dir.file("image");
        WriteBytes(path, {1, 2, 3});
        InputFile input(path);
        const WholeFile<std::vector<std::uint8_t>> read = ReadWholeFile(input);
        EXPECT_EQ(Bytes(read.bytes.begin(), read.bytes.end()), (Bytes{1, 2, 3}));
        row.change(path);
        const Bytes before = ReadBytes(path);
        {
            FileRewrite rewrite(path);
            ASSERT_FALSE(rewrite.Protected());
            rewrite.NewFile().Write("new", 3);
            EXPECT_EQ(rewrite.ReplaceIfUnchanged(read.identity), row.replaced);
        }
        EXPECT_EQ(ReadBytes(path), row.replaced ? (Bytes{'n', 'e', 'w'}) : before);
        // Once the rewrite is over; where the new file has a name while it is
        // written (Windows), a refused one is removed then.
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"image"}) << "nothing left beside it";
    }
}

#ifndef _WIN32
// A read-only file is not rewritten, whoever runs the program.
TEST(WholeFileTest, AReadOnlyFileIsProtected)
{
    TempDir dir;
    const std::string path = dir.file("image");
    WriteBytes(path, {1});
    EXPECT_FALSE(FileRewrite(path).Protected());
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(FileRewrite(path).Protected());
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}
#endif

} // namespace
