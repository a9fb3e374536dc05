#include "disk_window_translation.h"

#include <QCoreApplication>
#include <QTranslator>

bool InstallDiskWindowTranslation(QCoreApplication &application, const QLocale &locale)
{
    // Owned by the application, so it lives as long as the texts are shown.
    auto *translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("tresmolvadin-disk"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
