// A reason's English text: its pattern with the arguments put in once, an
// inner reason's text as the last one.
#include "file_reasons.h"
#include "typed_reason.h"

#include <cerrno>
#include <system_error>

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

// The common errors of files come from the catalogue, so the windows can say
// them in the user's language; in English they stay the C library's words.
TEST(ReasonTest, CommonSystemErrorsAreTheCataloguesAndReadAsTheSystemSaysThem)
{
    for (const int number : {ENOENT, EACCES, EPERM, ENOSPC, EROFS, EIO, EISDIR, ENOTDIR, EEXIST, ENAMETOOLONG, ELOOP,
                             EMFILE, EFBIG, EBUSY}) {
        SCOPED_TRACE(number);
        const Reason reason = ErrnoReason(number);
        EXPECT_NE(reason.code, ReasonCode::SystemWords);
        EXPECT_TRUE(reason.args.empty());
#ifdef __GLIBC__
        EXPECT_EQ(EnglishText(reason), std::generic_category().message(number));
#endif
    }
    // Others keep the system's own words.
    EXPECT_EQ(ErrnoReason(EXDEV), Because(ReasonCode::SystemWords, std::generic_category().message(EXDEV)));
    // The file layer's own codes, and one it has no words for.
    EXPECT_EQ(EnglishText(IoReason({IoCode::ReadBeyondEnd, 0})), "Read beyond end of file");
    EXPECT_EQ(EnglishText(IoReason({32, 0})), "I/O error 32");
}
