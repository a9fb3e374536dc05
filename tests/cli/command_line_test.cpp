#include "bkbin.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

struct UsableLine {
    const char *row;
    FileCommand command;
    Args args;
    LineEnd expectedEnd;
    std::string address;
    bool force;
    bool quiet;
    bool json;
    Args files;
};

TEST(CommandLineTest, ReadsUsableLines)
{
    using enum FileCommand;
    constexpr LineEnd Run = LineEnd::Run;
    constexpr LineEnd Help = LineEnd::Help;
    constexpr LineEnd Version = LineEnd::Version;
    const UsableLine cases[] = {
        {"convert with the default address", Convert, {"a.txt", "b.bin"}, Run, "1000", false, false, false,
         {"a.txt", "b.bin"}},
        {"convert with address and force", Convert, {"-a", "400", "-f", "a.txt"}, Run, "400", true, false, false,
         {"a.txt"}},
        {"options after the files", Convert, {"a.txt", "--force", "--address", "2000"}, Run, "2000", true, false,
         false, {"a.txt"}},
        {"clustered flags then -a", Convert, {"-fa", "2000", "a"}, Run, "2000", true, false, false, {"a"}},
        {"a flag twice", Convert, {"-ff", "a"}, Run, "1000", true, false, false, {"a"}},
        {"quiet, force and a glued address", Convert, {"-qfa177777", "a"}, Run, "177777", true, true, false,
         {"a"}},
        {"abbreviated long options", Convert, {"--add", "2000", "--fo", "--q", "a"}, Run, "2000", true, true,
         false, {"a"}},
        {"abbreviation with =", SetAddress, {"--addr=0", "x.bin"}, Run, "0", false, false, false, {"x.bin"}},
        {"the last address wins", SetAddress, {"-a", "1", "-a", "2", "x.bin"}, Run, "2", false, false, false,
         {"x.bin"}},
        {"info as JSON", Info, {"--json", "x.bin"}, Run, "1000", false, false, true, {"x.bin"}},
        {"info quiet", Info, {"--quiet", "x.bin"}, Run, "1000", false, true, false, {"x.bin"}},
        {"names after -- are files", Info, {"--", "-f", "--json", "--help"}, Run, "1000", false, false, false,
         {"-f", "--json", "--help"}},
        {"a lone dash is standard input for info", Info, {"-", "x.bin"}, Run, "1000", false, false, false,
         {"-", "x.bin"}},
        {"help ends the scan", Convert, {"-a", "9", "--help", "-x"}, Help, "9", false, false, false, {}},
        {"abbreviated help", Info, {"--he"}, Help, "1000", false, false, false, {}},
        {"version", SetAddress, {"--version"}, Version, "1000", false, false, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        FileCommandLine line;
        const ScannedLine scanned = ScanFileCommandLine(c.command, c.args, line);
        EXPECT_EQ(scanned.error, "");
        EXPECT_EQ(scanned.end, c.expectedEnd);
        EXPECT_EQ(line.address, c.address);
        EXPECT_EQ(line.force, c.force);
        EXPECT_EQ(line.quiet, c.quiet);
        EXPECT_EQ(line.json != JsonForm::None, c.json);
        EXPECT_EQ(scanned.files, c.files);
    }
}

TEST(CommandLineTest, JsonIsOneDocumentOrOneObjectALine)
{
    const std::pair<Args, JsonForm> cases[] = {
        {{"--json", "x.bin"}, JsonForm::Document},
        {{"--json-lines", "x.bin"}, JsonForm::Lines},
        {{"--json", "--json", "x.bin"}, JsonForm::Document},
        {{"x.bin"}, JsonForm::None},
    };
    for (const auto &[args, form] : cases) {
        SCOPED_TRACE(args.front());
        FileCommandLine line;
        EXPECT_EQ(ScanFileCommandLine(FileCommand::Info, args, line).end, LineEnd::Run);
        EXPECT_EQ(line.json, form);
    }
    FileCommandLine both;
    const ScannedLine refused = ScanFileCommandLine(FileCommand::Info, {"--json", "--json-lines", "x.bin"}, both);
    EXPECT_EQ(refused.end, LineEnd::UsageError);
    EXPECT_EQ(refused.error, "--json and --json-lines do not go together");
}

struct UsageError {
    const char *row;
    FileCommand command;
    Args args;
    const char *errorPart; // "" where getopt_long prints the message itself
};

TEST(CommandLineTest, RefusesUnusableLines)
{
    using enum FileCommand;
    const UsageError cases[] = {
        {"unknown short option", Convert, {"-x", "a"}, ""},
        {"unknown long option", Convert, {"--frobnicate", "a"}, ""},
        {"flag with an argument", Convert, {"--force=yes", "a"}, ""},
        {"-a at the end", Convert, {"a.txt", "-a"}, ""},
        {"no files", Convert, {"-f"}, "missing file operand"},
        {"non-octal address", Convert, {"-a", "1009", "a.txt"}, "not octal"},
        {"address too large", Convert, {"-a", "200000", "a.txt"}, "too large"},
        {"empty address", Convert, {"-a", "", "a.txt"}, "empty"},
        {"set-address without address", SetAddress, {"x.bin"}, "needs the new address"},
        {"set-address with force", SetAddress, {"-a", "1000", "-f", "x.bin"}, "takes no -f"},
        {"info with an address", Info, {"-a", "1000", "x.bin"}, "neither -a nor -f"},
        {"info with force", Info, {"-f", "x.bin"}, "neither -a nor -f"},
        {"JSON outside info", Convert, {"--json", "x.bin"}, "--json"},
        {"JSON and quiet", Info, {"--json", "-q", "x.bin"}, "either --json or -q"},
        {"bad address even when -a comes last", SetAddress, {"x.bin", "-a", "7a"}, "not octal"},
        {"standard input for convert", Convert, {"a.txt", "-"}, "convert names its outputs after its inputs"},
        {"standard input for set-address", SetAddress, {"-a", "1", "-"}, "set-address names its outputs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        FileCommandLine line;
        const ScannedLine scanned = ScanFileCommandLine(c.command, c.args, line);
        EXPECT_EQ(scanned.end, LineEnd::UsageError);
        if (*c.errorPart == '\0') {
            EXPECT_EQ(scanned.error, "");
        } else {
            EXPECT_NE(scanned.error.find(c.errorPart), std::string::npos) << scanned.error;
        }
    }
}

} // namespace
