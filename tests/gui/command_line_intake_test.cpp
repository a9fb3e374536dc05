// What the window program makes of its command line before any window exists.
#include "command_line_intake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandLineIntake, OnlyALoneHelpOrVersionIsAnOption)
{
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        StartAction action;
    };
    const Case cases[] = {
        {"no arguments", {}, StartAction::OpenWindow},
        {"help alone", {"--help"}, StartAction::PrintHelp},
        {"version alone", {"--version"}, StartAction::PrintVersion},
        {"help among files", {"prog.bin", "--help"}, StartAction::OpenWindow},
        {"version and help", {"--version", "--help"}, StartAction::OpenWindow},
        {"help as a path", {"./--help"}, StartAction::OpenWindow},
        {"abbreviation", {"--vers"}, StartAction::OpenWindow},
        {"short form", {"-h"}, StartAction::OpenWindow},
        {"Qt's own option", {"-reverse"}, StartAction::OpenWindow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseStartAction(c.arguments), c.action);
    }
}

TEST(CommandLineIntake, ArgumentsAreTakenByteForByte)
{
#ifndef _WIN32
    char program[] = "tresmolvadin";
    char reverse[] = "-reverse";
    char title[] = "-title";
    char victim[] = "victimfile";
    char notUtf8[] = "\xff\xfe.bin";
    char empty[] = "";
    char *argv[] = {program, reverse, title, victim, notUtf8, empty, nullptr};
    EXPECT_EQ(RawProgramArguments(6, argv),
              (std::vector<std::string>{"-reverse", "-title", "victimfile", "\xff\xfe.bin", ""}));
    EXPECT_TRUE(RawProgramArguments(1, argv).empty());
    EXPECT_TRUE(RawProgramArguments(0, argv).empty());
#endif
}

TEST(CommandLineIntake, VersionText)
{
    EXPECT_EQ(WindowProgramVersionText(), "tresmolvadin (Tresmolvadin) 0.0.0.2\n"
                                          "Product version v.0.002b\n"
                                          "Copyright (C) 2026 the Tresmolvadin developers.\n"
                                          "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                          "This is free software: you are free to change and redistribute it.\n"
                                          "There is NO WARRANTY, to the extent permitted by law.\n");
}

TEST(CommandLineIntake, HelpTextHasTheUsualShape)
{
    const std::string help = WindowProgramHelpText();
    EXPECT_EQ(help.rfind("Usage: tresmolvadin [FILE]...\n  or:  tresmolvadin OPTION\n", 0), 0u) << help;
    for (const char *line : {"\n      --help     display this help and exit\n",
                             "\n      --version  output version information and exit\n"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
    const std::string last = "\nReport bugs to: tresmolvadin@example.invalid\n";
    ASSERT_GE(help.size(), last.size());
    EXPECT_EQ(help.substr(help.size() - last.size()), last);
    // Lines fit a terminal of 80 columns.
    std::size_t start = 0;
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
}

} // namespace
