#include "command_line_split.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

struct SplitCase {
    const char *name;
    std::string_view line;
    Arguments arguments;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, GivesTheArgumentsAfterTheProgramPath)
{
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().arguments);
}

using namespace std::string_view_literals;

const SplitCase kCases[] = {
    {"ProgramPathOnly", "prog.exe", {}},
    {"EmptyLine", "", {}},
    {"BlanksOnly", "   \t ", {}},
    {"PlainArguments", "prog.exe a.bin b.txt", {"a.bin", "b.txt"}},
    {"QuotedProgramPathWithBlanks", "\"C:\\Program Files\\t.exe\" x", {"x"}},
    {"QuotedStretchKeepsBlanksAndLosesQuotes", "p \"C:\\My Files\\demo.bin\"", {"C:\\My Files\\demo.bin"}},
    {"QuotesInsideAnArgumentJoin", "p a\"b c\"d e", {"ab cd", "e"}},
    {"SeveralQuotedStretches", "p \"a b\"\"c d\"", {"a bc d"}},
    {"UnclosedQuoteRunsToTheEnd", "p \"a b", {"a b"}},
    {"UnclosedEmptyQuoteEndsTheList", "p x \"", {"x"}},
    {"EmptyQuotesAtTheStartAreSkipped", "p \"\"x", {"x"}},
    {"EmptyQuotesAloneAreSkipped", "p a \"\" b", {"a", "b"}},
    {"SeveralEmptyQuotesAreSkipped", "p \"\"\"\" \"\"y", {"y"}},
    {"EmptyQuotesAfterTheStartAreKeptOut", "p a\"\"b", {"ab"}},
    {"EmptyQuotesAtTheEnd", "p a \"\"", {"a"}},
    {"QuotedBlankIsAnArgument", "p \" \" z", {" ", "z"}},
    {"EmptyQuotesBeforeTheProgramPath", "\"\" p a", {"a"}},
    {"ControlCharactersSeparate", "p\ta\x01" "b\x1f" "c\r\nd\x0b" "e", {"a", "b", "c", "d", "e"}},
    {"ControlCharactersInQuotesStay", "p \"a\tb\x01\"", {"a\tb\x01"}},
    {"DeleteAndHighBytesDoNotSeparate", "p a\x7f" "b имя.bin", {"a\x7f" "b", "имя.bin"}},
    {"TextEndsAtNul", "p a\0b c"sv, {"a"}},
    {"SemicolonsStayInTheArgument", "p a;b.bin", {"a;b.bin"}},
};

INSTANTIATE_TEST_SUITE_P(Rules, SplitCommandLineTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

} // namespace
