// What a ProcessFile call records as a value: the outcome, which refusal,
// and the details a front end needs to say why in its own words.
#include "in_out_error.h"
#include "process_file_fixture.h"

#include <filesystem>
#include <functional>

namespace {

class ProcessResultTest : public ProcessFileFixture {};

struct ResultRow {
    const char *row;
    std::function<std::string(const TempDir &, ScriptedWindowSide &)> prepare; // returns the input path
    std::function<void(const ProcessResult &, const TempDir &)> check;
};

TEST_F(ProcessResultTest, RecordsTheRefusalAndItsDetails)
{
    const ResultRow rows[] = {
        {"missing input", [](const TempDir &dir, ScriptedWindowSide &) { return dir.file("none.txt"); },
         [](const ProcessResult &r, const TempDir &) {
             EXPECT_EQ(r.refusal, Refusal::InputNotFound);
             EXPECT_EQ(r.inputKind, InputKind::Missing);
             EXPECT_EQ(r.kind, ConversionKind::PlainToBkBin);
         }},
        {"a directory",
         [](const TempDir &dir, ScriptedWindowSide &) {
             std::filesystem::create_directory(dir.file("d.bin"));
             return dir.file("d.bin");
         },
         [](const ProcessResult &r, const TempDir &) {
             EXPECT_EQ(r.refusal, Refusal::InputNotFound);
             EXPECT_EQ(r.inputKind, InputKind::Directory);
             EXPECT_EQ(r.kind, ConversionKind::BkBinToPlain);
         }},
        {"length field one off",
         [](const TempDir &dir, ScriptedWindowSide &) {
             WriteBytes(dir.file("bad.bin"), {0, 2, 3, 0, 1, 2});
             return dir.file("bad.bin");
         },
         [](const ProcessResult &r, const TempDir &) {
             EXPECT_EQ(r.refusal, Refusal::NotBkBin);
             EXPECT_EQ(r.inputSize, 6u);
             EXPECT_TRUE(r.headerRead);
             EXPECT_EQ(r.headerAddress, 01000);
             EXPECT_EQ(r.lengthField, 3);
         }},
        {"64 KiB",
         [](const TempDir &dir, ScriptedWindowSide &) {
             WriteBytes(dir.file("big.img"), PatternBytes(65536));
             return dir.file("big.img");
         },
         [](const ProcessResult &r, const TempDir &) {
             EXPECT_EQ(r.refusal, Refusal::InputTooLarge);
             EXPECT_EQ(r.inputSize, 65536u);
         }},
        {"output exists, overwrite declined",
         [](const TempDir &dir, ScriptedWindowSide &side) {
             WriteBytes(dir.file("p.txt"), {1});
             WriteBytes(dir.file("p.bin"), {2});
             side.overwriteAnswers = {true};
             return dir.file("p.txt");
         },
         [](const ProcessResult &r, const TempDir &dir) {
             EXPECT_EQ(r.refusal, Refusal::OverwriteDeclined);
             EXPECT_EQ(r.outputPath, dir.file("p.bin"));
             EXPECT_FALSE(r.outputIsInput);
         }},
        {"address above 177777",
         [](const TempDir &dir, ScriptedWindowSide &side) {
             WriteBytes(dir.file("q.txt"), {1});
             side.addressAnswers = {"200000"};
             return dir.file("q.txt");
         },
         [](const ProcessResult &r, const TempDir &) {
             EXPECT_EQ(r.refusal, Refusal::AddressTooLarge);
             EXPECT_TRUE(r.addressTyped);
             EXPECT_EQ(r.typedAddress, 0200000u);
         }},
    };
    for (const ResultRow &row : rows) {
        SCOPED_TRACE(row.row);
        side = ScriptedWindowSide{};
        const Lines log = Run(row.prepare(dir, side));
        const ProcessResult &result = LastProcessResult();
        EXPECT_EQ(result.outcome, ProcessOutcome::Refused);
        row.check(result, dir);
        // The reason line of the log is the refusal's line in the one table.
        if (result.refusal != Refusal::OverwriteDeclined) {
            ASSERT_GE(log.size(), 2u);
            EXPECT_EQ(log[log.size() - 2], RefusalLogLine(result.refusal));
        }
    }
}

TEST_F(ProcessResultTest, SuccessRecordsTheOutput)
{
    WriteBytes(dir.file("game.img"), PatternBytes(10));
    side.addressAnswers = {"2000"};
    Run(dir.file("game.img"));
    const ProcessResult &result = LastProcessResult();
    EXPECT_EQ(result.outcome, ProcessOutcome::Succeeded);
    EXPECT_EQ(result.refusal, Refusal::None);
    EXPECT_EQ(result.outputPath, dir.file("game.bin"));
    EXPECT_EQ(result.outputSize, 14u);
    EXPECT_EQ(result.typedAddress, 02000u);
}

// An I/O error leaves the result Failed, with the step it interrupted and its code.
TEST_F(ProcessResultTest, AnIoErrorRecordsItsStepAndCode)
{
    WriteBytes(dir.file("s.bin"), {0, 2});
    EXPECT_THROW(Run(dir.file("s.bin")), EInOutError);
    const ProcessResult &result = LastProcessResult();
    EXPECT_EQ(result.outcome, ProcessOutcome::Failed);
    EXPECT_EQ(result.failedStep, FileStep::ReadHeader);
    EXPECT_EQ(result.ioCode, IoCode::ReadBeyondEnd);
    EXPECT_EQ(result.systemError, 0);
    EXPECT_EQ(result.inputSize, 2u);
}

} // namespace
