// A reason's English text: its pattern with the arguments put in once, an
// inner reason's text as the last one.
#include "typed_reason.h"

#include <gtest/gtest.h>

TEST(ReasonTest, ArgumentsGoInOnceWhereverTheyStand)
{
    struct Case {
        const char *name;
        const char *pattern;
        std::vector<std::string> args;
        const char *text;
    };
    const Case cases[] = {
        {"in order", "%1 needed, %2 free", {"3", "1"}, "3 needed, 1 free"},
        {"out of order", "%2 before %1", {"a", "b"}, "b before a"},
        {"an argument holding a place", "%1 and %2", {"%2", "x"}, "%2 and x"},
        {"a missing argument", "%1:%3", {"a"}, "a:"},
        {"percent signs", "100%% of %1, %0", {"it"}, "100% of it, %0"},
        {"a place at the end", "ends in %", {}, "ends in %"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FillIn(c.pattern, c.args), c.text);
    }
}

TEST(ReasonTest, AnInnerReasonIsSaidInsideTheOuterOne)
{
    EXPECT_EQ(EnglishText(BecauseOf(ReasonCode::StepNameInvalid, Because(ReasonCode::NameEmpty))),
              "not a name the disk can hold: the name is empty");
    EXPECT_EQ(EnglishText(Because(ReasonCode::StepNoSpaceClusters, 5, 2)),
              "not enough free space on the disk: 5 clusters needed, 2 free");
    EXPECT_EQ(EnglishText(Because(ReasonCode::CreateOtherSystem, "MK-DOS 3.15", "ANDOS")),
              "--system does not match the system disk: it holds MK-DOS 3.15, not ANDOS");
}
