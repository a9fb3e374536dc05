// The one table of commands: disk's subcommands found by the same lookup as
// the commands, their usage errors and the completion's lists made from it.
#include "bkbin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <span>
#include <sstream>

namespace {

std::vector<std::string> NamesOf(std::span<const CommandEntry> table)
{
    std::vector<std::string> names;
    for (const CommandEntry &entry : table)
        names.emplace_back(entry.name);
    return names;
}

// The words of NAME="..." in the completion script.
std::vector<std::string> CompletionWords(const std::string &script, const std::string &name)
{
    std::smatch found;
    if (!std::regex_search(script, found, std::regex("\n" + name + "=\"([^\"]*)\"")))
        return {};
    std::istringstream words(found[1].str());
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

TEST(CommandTableTest, EveryEntryIsFoundByItsName)
{
    const CommandEntry *disk = FindCommand("disk");
    ASSERT_NE(disk, nullptr);
    ASSERT_NE(disk->subcommands, nullptr);
    EXPECT_EQ(NamesOf(disk->subcommands()),
              (std::vector<std::string>{"info", "list", "extract", "check", "create", "add", "delete", "mkdir", "rename",
                                        "set-address", "protect", "unprotect", "diff"}));
    for (const std::span<const CommandEntry> table : {CommandTable(), disk->subcommands()})
        for (const CommandEntry &entry : table) {
            SCOPED_TRACE(entry.name);
            EXPECT_EQ(FindCommand(entry.name, table), &entry); // no name twice
            EXPECT_NE(entry.run != nullptr, entry.subcommands != nullptr); // runs itself, or is a family
        }
    EXPECT_EQ(FindCommand("list"), nullptr); // a subcommand is no command
}

TEST(CommandTableTest, UsageErrorsOfASubcommandNameTheTable)
{
    const std::string subcommands =
        "(info, list, extract, check, create, add, delete, mkdir, rename, set-address, protect, unprotect or diff)";
    const std::string hint = "\nTry 'bkbin --help' for more information.\n";
    const struct {
        const char *row;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"no subcommand", {"disk"}, "bkbin: disk: no subcommand given " + subcommands + hint},
        {"only options", {"disk", "--"}, "bkbin: disk: no subcommand given " + subcommands + hint},
        {"an unknown one", {"disk", "frob", "x.img"}, "bkbin: disk: unknown subcommand 'frob' " + subcommands + hint},
        {"a command's name", {"disk", "convert"}, "bkbin: disk: unknown subcommand 'convert' " + subcommands + hint},
        {"a subcommand as a command", {"mkdir", "x.img"}, "bkbin: unknown command 'mkdir'" + hint},
        {"its operands checked", {"disk", "rename", "x.img", "A"},
         "bkbin: disk rename: the image, the old path and the new one are needed" + hint},
    };
    for (const auto &[row, args, expected] : cases) {
        SCOPED_TRACE(row);
        std::ostringstream out, err;
        EXPECT_EQ(RunBkbin(args, out, err), kExitUsage);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), expected);
    }
}

TEST(CommandTableTest, CompletionOffersTheNamesOfTheTable)
{
    std::ifstream file(BKBIN_COMPLETION);
    ASSERT_TRUE(file) << BKBIN_COMPLETION;
    const std::string script{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(CompletionWords(script, "_bkbin_commands"), NamesOf(CommandTable()));
    EXPECT_EQ(CompletionWords(script, "_bkbin_disk_subcommands"), NamesOf(FindCommand("disk")->subcommands()));
}

} // namespace
