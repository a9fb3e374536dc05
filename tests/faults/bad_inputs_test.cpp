// Inputs that are missing, of the wrong kind, at the size limits, oddly named
// or guarded: each run ends with the message it must give, and every file
// that was there before is left exactly as it was.
#include "Unit2.h"
#include "in_out_error.h"
#include "log_texts.h"
#include "scripted_window_side.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {


// Every entry of a directory with the bytes of the regular files among them.
std::map<std::string, Bytes> Contents(const TempDir &dir)
{
    std::map<std::string, Bytes> contents;
    for (const auto &entry : fs::directory_iterator(dir.path()))
        contents[entry.path().filename().string()] =
            entry.is_regular_file() ? ReadBytes(entry.path().string()) : Bytes{};
    return contents;
}

struct BadInput {
    const char *label;
    bool addressMode;
    // Prepares the directory; returns the input path.
    std::function<std::string(const TempDir &)> prepare;
    // The message the run ends with: the log's last line, or the I/O error's text.
    std::string message;
    bool ioError;
    // The output a run that succeeds writes, with its bytes; empty when nothing may change.
    std::string outputName;
    std::function<Bytes()> outputBytes;
};

// Rows print as their label in the test names and failure messages.
void PrintTo(const BadInput &row, std::ostream *out)
{
    *out << row.label;
}

const std::string kLongName = std::string(246, 'L') + ".txt"; // 250 bytes, near the 255-byte limit

const BadInput kBadInputs[] = {
    {"missing file", false, [](const TempDir &d) { return d.file("gone.bin"); }, LogText::Abort, false, {}, {}},
    {"directory", false,
     [](const TempDir &d) {
         fs::create_directory(d.file("folder.bin"));
         return d.file("folder.bin");
     },
     LogText::Abort, false, {}, {}},
    {"fifo", false,
     [](const TempDir &d) {
         ::mkfifo(d.file("pipe.txt").c_str(), 0644);
         return d.file("pipe.txt");
     },
     LogText::Abort, false, {}, {}},
    {"bkbin under 4 bytes", false,
     [](const TempDir &d) {
         WriteBytes(d.file("short.bin"), {1, 2, 3});
         return d.file("short.bin");
     },
     "Read beyond end of file", true, {}, {}},
    {"plain of 65535 bytes", false,
     [](const TempDir &d) {
         WriteBytes(d.file("full.dat"), PatternBytes(65535));
         return d.file("full.dat");
     },
     LogText::Success, false, "full.bin", [] { return BkBinImage(01000, PatternBytes(65535)); }},
    {"bkbin of 65535 bytes", true,
     [](const TempDir &d) {
         WriteBytes(d.file("full.bin"), BkBinImage(0, PatternBytes(65531)));
         return d.file("full.bin");
     },
     LogText::Success, false, "full.bin", [] { return BkBinImage(01000, PatternBytes(65531)); }},
    {"plain of 65536 bytes", false,
     [](const TempDir &d) {
         WriteBytes(d.file("huge.dat"), PatternBytes(65536));
         return d.file("huge.dat");
     },
     LogText::Abort, false, {}, {}},
    {"bkbin of 65536 bytes", true,
     [](const TempDir &d) {
         WriteBytes(d.file("huge.bin"), BkBinImage(0, PatternBytes(65532)));
         return d.file("huge.bin");
     },
     LogText::Abort, false, {}, {}},
    {"read-only bkbin in address mode", true,
     [](const TempDir &d) {
         WriteBytes(d.file("locked.bin"), BkBinImage(0, {5}));
         fs::permissions(d.file("locked.bin"), fs::perms::owner_read);
         return d.file("locked.bin");
     },
     LogText::Abort, false, {}, {}},
    {"read-only existing output", false,
     [](const TempDir &d) {
         WriteBytes(d.file("prog.txt"), {5});
         WriteBytes(d.file("prog.bin"), {9});
         fs::permissions(d.file("prog.bin"), fs::perms::owner_read);
         return d.file("prog.txt");
     },
     LogText::Abort, false, {}, {}},
    {"name with non-UTF-8 bytes", false,
     [](const TempDir &d) {
         WriteBytes(d.file("\xC0\xFF\x80.dat"), {5});
         return d.file("\xC0\xFF\x80.dat");
     },
     LogText::Success, false, "\xC0\xFF\x80.bin", [] { return BkBinImage(01000, {5}); }},
    {"name of 250 bytes", false,
     [](const TempDir &d) {
         WriteBytes(d.file(kLongName), {5});
         return d.file(kLongName);
     },
     LogText::Success, false, std::string(246, 'L') + ".bin", [] { return BkBinImage(01000, {5}); }},
    {"name of 256 bytes", false, [](const TempDir &d) { return d.file(std::string(252, 'L') + ".txt"); }, LogText::Abort,
     false, {}, {}},
    {"path longer than the system allows", false,
     [](const TempDir &d) {
         std::string path = d.path().string();
         while (path.size() < 5000)
             path += "/" + std::string(200, 'd');
         return path + "/x.txt";
     },
     LogText::Abort, false, {}, {}},
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, EndsWithItsMessageAndTouchesNothingElse)
{
    const BadInput &row = GetParam();
    TempDir dir;
    InputPath = row.prepare(dir);
    const auto before = Contents(dir);

    ScriptedWindowSide side;
    side.addressMode = row.addressMode;
    side.overwriteAnswers = {false};
    side.addressAnswers = {"1000"};
    SetWindowSide(&side);
    std::string errorText;
    try {
        ProcessFile();
    } catch (const EInOutError &error) {
        errorText = error.what();
    }
    SetWindowSide(nullptr);

    if (row.ioError) {
        EXPECT_EQ(errorText, row.message);
    } else {
        EXPECT_EQ(errorText, "");
        ASSERT_FALSE(side.log.empty());
        EXPECT_EQ(side.log.back(), row.message);
    }
    auto expected = before;
    if (!row.outputName.empty())
        expected[row.outputName] = row.outputBytes();
    EXPECT_EQ(Contents(dir), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput> &info) {
                             std::string name;
                             for (const char *c = info.param.label; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The refusal reasons, checked line by line where the last line alone says too little.
TEST(BadInputReasons, RefusalsNameTheirReason)
{
    TempDir dir;
    ScriptedWindowSide side;
    SetWindowSide(&side);
    WriteBytes(dir.file("huge.dat"), PatternBytes(65536));
    InputPath = dir.file("huge.dat");
    ProcessFile();
    EXPECT_EQ(side.log.at(side.log.size() - 2), LogText::FileTooLarge);
    side.log.clear();
    InputPath = dir.file("gone.txt");
    ProcessFile();
    EXPECT_EQ(side.log.at(side.log.size() - 2), LogText::NotFound);
    side.log.clear();
    WriteBytes(dir.file("locked.bin"), BkBinImage(0, {5}));
    fs::permissions(dir.file("locked.bin"), fs::perms::owner_read);
    side.addressMode = true;
    InputPath = dir.file("locked.bin");
    ProcessFile();
    EXPECT_EQ(side.log.at(side.log.size() - 2), LogText::Protected);
    SetWindowSide(nullptr);
}

} // namespace
