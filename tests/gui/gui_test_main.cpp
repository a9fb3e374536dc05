// Runs the widget tests inside the program's own application object.
#include "application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as CTest does at build time) needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TresmolvadinApplication application(argc, argv);
    SetApplicationTitle(QStringLiteral("Tresmolvadin"));
    return RUN_ALL_TESTS();
}
