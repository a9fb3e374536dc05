#include "application.h"

#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QWidget>
#include <QtDebug>

#include <exception>
#include <utility>

namespace {

QString TitleText;
ErrorDisplay InstalledDisplay;

void ShowErrorBox(const QString &text)
{
    if (InstalledDisplay) {
        InstalledDisplay(TitleText, text);
        return;
    }
    MakeErrorBox(text)->exec();
}

QString CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

TresmolvadinApplication::TresmolvadinApplication(int &argc, char **argv, QtTexts qtTexts)
    : QApplication(argc, argv)
{
    // The forms are laid out for Tahoma; where it is missing, a font of similar
    // width keeps their texts inside their controls.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Nimbus Sans")});
    // Qt's installed translations, or those deployed beside the program.
    const QString folders[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QDir(applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const QString &folder : folders) {
        const bool loaded = qtTexts == QtTexts::Russian
                                ? qtTexts_.load(QStringLiteral("qt_ru"), folder)
                                : qtTexts_.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"), folder);
        if (loaded) {
            installTranslator(&qtTexts_);
            break;
        }
    }
}

bool TresmolvadinApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

void SetApplicationTitle(const QString &title)
{
    TitleText = title;
}

QString ApplicationTitle()
{
    return TitleText;
}

void BringApplicationToFront(QWidget *mainWindow)
{
    if (mainWindow->isMinimized())
        mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMinimized);
    mainWindow->show();
    mainWindow->raise();
    QWidget *lastActive = QApplication::activeModalWidget();
    if (!lastActive)
        lastActive = mainWindow;
    lastActive->raise();
    lastActive->activateWindow();
}

QString ErrorBoxText(const QString &message)
{
    const auto characters = message.toUcs4();
    if (!characters.isEmpty() && characters.back() > static_cast<unsigned>('.'))
        return message + QLatin1Char('.');
    return message;
}

std::unique_ptr<QMessageBox> MakeErrorBox(const QString &text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, TitleText, text, QMessageBox::Ok);
    // While the box is up the program's other windows take no input.
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

ErrorDisplay SetErrorDisplay(ErrorDisplay display)
{
    return std::exchange(InstalledDisplay, std::move(display));
}

void ShowCurrentException() noexcept
{
    try {
        ShowErrorBox(ErrorBoxText(CurrentExceptionMessage()));
    } catch (...) {
        // The error box itself failed: there is nothing left to show it with.
        qCritical("Tresmolvadin: an error could not be shown");
    }
}
