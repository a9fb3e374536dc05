// Runs the disk window's tests inside the program's own application object.
#include "application.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TresmolvadinApplication application(argc, argv, TresmolvadinApplication::QtTexts::SystemLanguage);
    QApplication::setOrganizationName(QStringLiteral("Tresmolvadin"));
    QApplication::setApplicationName(QStringLiteral("tresmolvadin-disk-tests"));
    SetApplicationTitle(QStringLiteral("Tresmolvadin Disk"));
    return RUN_ALL_TESTS();
}
