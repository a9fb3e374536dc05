// The English reasons are made from result values alone: one row per
// refusal, and the same condition reads the same from every command.
#include "bkbin_run.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

ProcessResult Refused(Refusal refusal, ConversionKind kind, const std::function<void(ProcessResult &)> &details)
{
    ProcessResult result;
    result.outcome = ProcessOutcome::Refused;
    result.refusal = refusal;
    result.kind = kind;
    details(result);
    return result;
}

struct RefusalRow {
    const char *row;
    ProcessResult result;
    std::string reason;
};

TEST(ReasonsTest, EachRefusalHasItsEnglishLineFromTheResultAlone)
{
    using enum Refusal;
    using K = ConversionKind;
    const auto none = [](ProcessResult &) {};
    const RefusalRow rows[] = {
        {"empty name", Refused(EmptyName, K::Skipped, none), "empty file name"},
        {"input missing",
         Refused(InputNotFound, K::PlainToBkBin,
                 [](ProcessResult &r) {
                     r.inputKind = InputKind::Missing;
                     r.inputSystemError = static_cast<int>(std::errc::no_such_file_or_directory);
                 }),
         "No such file or directory"},
        {"input a directory",
         Refused(InputNotFound, K::BkBinToPlain, [](ProcessResult &r) { r.inputKind = InputKind::Directory; }),
         "is a directory"},
        {"input a FIFO",
         Refused(InputNotFound, K::SetAddress, [](ProcessResult &r) { r.inputKind = InputKind::NotRegular; }),
         "not a regular file"},
        {"plain input too large",
         Refused(InputTooLarge, K::PlainToBkBin, [](ProcessResult &r) { r.inputSize = 70000; }),
         "too large (70000 bytes; an input must be smaller than 65536)"},
        {"BK-BIN input too large",
         Refused(InputTooLarge, K::BkBinToPlain, [](ProcessResult &r) { r.inputSize = 65539; }),
         "not a BK-BIN file (65539 bytes, more than the 65535 a BK-BIN file may hold)"},
        {"length field does not fit",
         Refused(NotBkBin, K::SetAddress,
                 [](ProcessResult &r) {
                     r.inputSize = 10;
                     r.lengthField = 8;
                 }),
         "not a BK-BIN file (header says 12 bytes, file holds 10)"},
        {"output protected",
         Refused(OutputProtected, K::PlainToBkBin, [](ProcessResult &r) { r.outputPath = "d/p.bin"; }),
         "output d/p.bin is write-protected or not accessible"},
        {"input protected in place", Refused(OutputProtected, K::SetAddress, none),
         "write-protected or not accessible"},
        {"address too large",
         Refused(AddressTooLarge, K::PlainToBkBin, [](ProcessResult &r) { r.typedAddress = 0200000; }),
         "the load address is above 177777"},
        {"input changed", Refused(InputChanged, K::SetAddress, none),
         "changed after it was read; its new version was left as it is"},
        {"output exists",
         Refused(OverwriteDeclined, K::BkBinToPlain, [](ProcessResult &r) { r.outputPath = "d/game"; }),
         "output d/game exists (use -f to replace it)"},
        {"output is the input",
         Refused(OverwriteDeclined, K::PlainToBkBin, [](ProcessResult &r) { r.outputIsInput = true; }),
         "the output is the input itself, left alone (with -f the input itself would be wrapped)"},
        {"output a link planted by another user",
         Refused(OutputProtected, K::PlainToBkBin,
                 [](ProcessResult &r) {
                     r.outputPath = "d/p.bin";
                     r.outputLink = OutputLink::Untrusted;
                 }),
         "output d/p.bin is a link planted by another user in a shared directory; not followed"},
        {"output a dangling link elsewhere",
         Refused(OverwriteDeclined, K::PlainToBkBin,
                 [](ProcessResult &r) {
                     r.outputPath = "d/p.bin";
                     r.outputLink = OutputLink::DanglingElsewhere;
                     r.outputTarget = "/x/made.bin";
                 }),
         "output d/p.bin is a dangling link to /x/made.bin outside its directory (use -f to create it)"},
        {"output written earlier in the run",
         Refused(OutputWrittenThisRun, K::PlainToBkBin, [](ProcessResult &r) { r.outputPath = "d/p.bin"; }),
         "output d/p.bin was written in this run; -f replaces only files from before the run"},
    };
    for (const RefusalRow &row : rows) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(ProcessReason(row.result), row.reason);
    }
}

TEST(ReasonsTest, FailuresSayWhatHappenedAndTheSystemsOwnWords)
{
    ProcessResult shortHeader;
    shortHeader.kind = ConversionKind::BkBinToPlain;
    shortHeader.failedStep = FileStep::ReadHeader;
    shortHeader.ioCode = 100; // read beyond end of file
    shortHeader.inputSize = 2;
    EXPECT_EQ(ProcessReason(shortHeader), "not a BK-BIN file (2 bytes, too short for the 4-byte header)");

    ProcessResult cutData = shortHeader;
    cutData.failedStep = FileStep::ReadData;
    cutData.inputSize = 10;
    EXPECT_EQ(ProcessReason(cutData), "Read beyond end of file");

    WholeOutputResult unwritten;
    unwritten.ending = WholeOutput::Exists;
    EXPECT_EQ(UnwrittenOutputReason(unwritten, "d/p.wav"), "output d/p.wav exists (use -f to replace it)");
    unwritten.ending = WholeOutput::KeptChanging;
    EXPECT_EQ(UnwrittenOutputReason(unwritten, "d/p.wav"),
              "output d/p.wav kept changing while it was written; left alone");

    ProcessResult diskFull;
    diskFull.failedStep = FileStep::WriteOutput;
    diskFull.ioCode = 101;
    diskFull.systemError = static_cast<int>(std::errc::no_space_on_device);
    EXPECT_EQ(ProcessReason(diskFull), std::make_error_code(std::errc::no_space_on_device).message());
}

// One condition, every command that can meet it: the same line.
TEST(ReasonsTest, TheSameConditionReadsTheSameFromEveryCommand)
{
    const auto none = [](const TempDir &) {};
    const auto text = [](std::string reason) { return [reason](const TempDir &) { return reason; }; };
    const auto directory = [](const char *name) {
        return [name](const TempDir &d) { std::filesystem::create_directory(d.file(name)); };
    };
    const auto bytes = [](const char *name, Bytes contents) {
        return [name, contents](const TempDir &d) { WriteBytes(d.file(name), contents); };
    };
    const Bytes big = BkBinImage(01000, PatternBytes(65535, 5)); // 65,539 bytes, length field 65,535
    const std::string missing = "No such file or directory";
    const std::string isDirectory = "is a directory";
    const std::string tooShort = "not a BK-BIN file (2 bytes, too short for the 4-byte header)";
    const std::string tooLarge = "not a BK-BIN file (65539 bytes, more than the 65535 a BK-BIN file may hold)";
    const auto existsBeside = [](const char *input, const char *output) {
        return [input, output](const TempDir &d) {
            WriteBytes(d.file(input), BkBinImage(01000, {1, 2, 3}));
            WriteBytes(d.file(output), {9});
        };
    };
    const auto outputExists = [](const char *output) {
        return [output](const TempDir &d) { return "output " + d.file(output) + " exists (use -f to replace it)"; };
    };
    // A dangling link at the output's name to a file in another directory.
    const auto danglingBeside = [](const char *input, const char *output) {
        return [input, output](const TempDir &d) {
            WriteBytes(d.file(input), BkBinImage(01000, {1, 2, 3}));
            std::filesystem::create_directory(d.file("elsewhere"));
            std::filesystem::create_symlink("elsewhere/made", d.file(output));
        };
    };
    const auto danglingElsewhere = [](const char *output) {
        return [output](const TempDir &d) {
            return "output " + d.file(output) + " is a dangling link to " +
                   (std::filesystem::canonical(d.path()) / "elsewhere" / "made").string() +
                   " outside its directory (use -f to create it)";
        };
    };
    const ProblemCase rows[] = {
        {"missing: convert", none, {"convert"}, "none.bin", text(missing)},
        {"dangling elsewhere: convert", danglingBeside("p.txt", "p.bin"), {"convert"}, "p.txt",
         danglingElsewhere("p.bin")},
        {"dangling elsewhere: wav", danglingBeside("p.bin", "p.wav"), {"wav"}, "p.bin", danglingElsewhere("p.wav")},
        {"missing: set-address", none, {"set-address", "-a", "1000"}, "none.bin", text(missing)},
        {"missing: info", none, {"info"}, "none.bin", text(missing)},
        {"missing: wav", none, {"wav"}, "none.bin", text(missing)},
        {"missing: unwav", none, {"unwav"}, "none.wav", text(missing)},
        {"exists: convert", existsBeside("p.txt", "p.bin"), {"convert"}, "p.txt", outputExists("p.bin")},
        {"exists: wav", existsBeside("p.bin", "p.wav"), {"wav"}, "p.bin", outputExists("p.wav")},
        {"directory: convert", directory("d.bin"), {"convert"}, "d.bin", text(isDirectory)},
        {"directory: set-address", directory("d.bin"), {"set-address", "-a", "1000"}, "d.bin", text(isDirectory)},
        {"directory: info", directory("d.bin"), {"info"}, "d.bin", text(isDirectory)},
        {"directory: wav", directory("d.bin"), {"wav"}, "d.bin", text(isDirectory)},
        {"directory: unwav", directory("d.wav"), {"unwav"}, "d.wav", text(isDirectory)},
        {"short: convert", bytes("s.bin", {0, 2}), {"convert"}, "s.bin", text(tooShort)},
        {"short: set-address", bytes("s.bin", {0, 2}), {"set-address", "-a", "1000"}, "s.bin", text(tooShort)},
        {"short: info", bytes("s.bin", {0, 2}), {"info"}, "s.bin", text(tooShort)},
        {"short: wav", bytes("s.bin", {0, 2}), {"wav"}, "s.bin", text(tooShort)},
        {"65539 bytes: convert", bytes("big.bin", big), {"convert"}, "big.bin", text(tooLarge)},
        {"65539 bytes: set-address", bytes("big.bin", big), {"set-address", "-a", "1000"}, "big.bin", text(tooLarge)},
        {"65539 bytes: info", bytes("big.bin", big), {"info", "-q"}, "big.bin", text(tooLarge)},
        {"65539 bytes: wav", bytes("big.bin", big), {"wav"}, "big.bin", text(tooLarge)},
        {"missing: text --to-bk", none, {"text", "--to-bk"}, "none.txt", text(missing)},
        {"directory: basic --to-bk", directory("d.txt"), {"basic", "--to-bk"}, "d.txt", text(isDirectory)},
        {"70000 bytes: text --to-bk", bytes("big.txt", Bytes(70000, 'A')), {"text", "--to-bk"}, "big.txt",
         text("too large (70000 bytes; an input must be smaller than 65536)")},
        {"missing: disk info", none, {"disk", "info"}, "none.img", text(missing)},
        {"missing: disk list", none, {"disk", "list"}, "none.img", text(missing)},
        {"missing: disk check", none, {"disk", "check"}, "none.img", text(missing)},
        {"missing: disk extract", none, {"disk", "extract"}, "none.img", text(missing)},
        {"missing: disk add", none, {"disk", "add", "untouched.img"}, "none.bin", text(missing)},
        {"exists: disk create", bytes("x.img", {9}), {"disk", "create"}, "x.img", outputExists("x.img")},
        {"directory: disk info", directory("d.img"), {"disk", "info"}, "d.img", text(isDirectory)},
        {"directory: disk add", directory("d.bin"), {"disk", "add", "untouched.img"}, "d.bin", text(isDirectory)},
        {"short: disk add", bytes("s.bin", {0, 2}), {"disk", "add", "untouched.img"}, "s.bin",
         text(tooShort + " (use --raw to add it as it is)")},
        {"65539 bytes: disk add", bytes("big.bin", big), {"disk", "add", "untouched.img"}, "big.bin",
         text(tooLarge + " (use --raw to add it as it is)")},
    };
    for (const ProblemCase &row : rows)
        ExpectOneProblemLine(row);
}

} // namespace
