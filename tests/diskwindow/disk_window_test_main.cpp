// Runs the disk window's tests inside the program's own application object.
#include "application.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Settings (recent images, the BK-BIN option) go to a folder of this
    // process's own: test programs run side by side would otherwise see each
    // other's recent images, and a setting left by one would greet the next.
    QTemporaryDir settings;
    if (!settings.isValid() || !qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit()))
        return 1;
    TresmolvadinApplication application(argc, argv, TresmolvadinApplication::QtTexts::SystemLanguage);
    QApplication::setOrganizationName(QStringLiteral("Tresmolvadin"));
    QApplication::setApplicationName(QStringLiteral("tresmolvadin-disk-tests"));
    SetApplicationTitle(QStringLiteral("Tresmolvadin Disk"));
    return RUN_ALL_TESTS();
}
