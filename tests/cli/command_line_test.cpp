#include "command_line.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

struct UsableLine {
    const char *row;
    Args args;
    CliCommand command;
    std::string address;
    bool force;
    bool json;
    Args files;
};

TEST(CommandLineTest, ReadsUsableLines)
{
    const UsableLine cases[] = {
        {"convert with the default address", {"convert", "a.txt", "b.bin"}, CliCommand::Convert, "1000", false, false,
         {"a.txt", "b.bin"}},
        {"convert with address and force", {"convert", "-a", "400", "-f", "a.txt"}, CliCommand::Convert, "400", true,
         false, {"a.txt"}},
        {"options after the files", {"convert", "a.txt", "--force", "--address", "2000"}, CliCommand::Convert, "2000",
         true, false, {"a.txt"}},
        {"address glued to -a", {"convert", "-a177777", "a"}, CliCommand::Convert, "177777", false, false, {"a"}},
        {"address after =", {"set-address", "--address=0", "x.bin"}, CliCommand::SetAddress, "0", false, false,
         {"x.bin"}},
        {"the last address wins", {"set-address", "-a", "1", "-a", "2", "x.bin"}, CliCommand::SetAddress, "2", false,
         false, {"x.bin"}},
        {"info as JSON", {"info", "--json", "x.bin"}, CliCommand::Info, "1000", false, true, {"x.bin"}},
        {"names after -- are files", {"info", "--", "-f", "--json", "--help"}, CliCommand::Info, "1000", false, false,
         {"-f", "--json", "--help"}},
        {"a lone dash is a file", {"info", "-"}, CliCommand::Info, "1000", false, false, {"-"}},
        {"help wins over a bad line", {"convert", "-a", "9", "--help"}, CliCommand::Help, "1000", false, false, {}},
        {"short help without a command", {"-h"}, CliCommand::Help, "1000", false, false, {}},
        {"version", {"--version"}, CliCommand::Version, "1000", false, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.line.command, c.command);
        EXPECT_EQ(parsed.line.address, c.address);
        EXPECT_EQ(parsed.line.force, c.force);
        EXPECT_EQ(parsed.line.json, c.json);
        EXPECT_EQ(parsed.line.files, c.files);
    }
}

struct UsageError {
    const char *row;
    Args args;
    const char *errorPart;
};

TEST(CommandLineTest, RefusesUnusableLines)
{
    const UsageError cases[] = {
        {"nothing at all", {}, "no command"},
        {"unknown command", {"turn", "a.bin"}, "unknown command 'turn'"},
        {"unknown option", {"convert", "-x", "a"}, "unknown option '-x'"},
        {"no files", {"convert", "-f"}, "no files"},
        {"-a at the end", {"convert", "a.txt", "-a"}, "needs an octal address"},
        {"non-octal address", {"convert", "-a", "1009", "a.txt"}, "not octal"},
        {"address too large", {"convert", "-a", "200000", "a.txt"}, "too large"},
        {"empty address", {"convert", "-a", "", "a.txt"}, "empty"},
        {"set-address without address", {"set-address", "x.bin"}, "needs the new address"},
        {"set-address with force", {"set-address", "-a", "1000", "-f", "x.bin"}, "takes no -f"},
        {"info with an address", {"info", "-a", "1000", "x.bin"}, "neither -a nor -f"},
        {"info with force", {"info", "-f", "x.bin"}, "neither -a nor -f"},
        {"JSON outside info", {"convert", "--json", "x.bin"}, "--json"},
        {"bad address even when -a comes last", {"set-address", "x.bin", "-a", "7a"}, "not octal"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
    }
}

} // namespace
