#pragma once

// The application layer: the program's title, bringing its window to the
// front, and the error box that shows every exception an event handler lets
// out, so that no exception ever crosses Qt's event loop.

#include <QApplication>
#include <QString>
#include <QTranslator>

#include <functional>
#include <memory>

class QMessageBox;

// The application object. Its notify() is the last line of defence: an
// exception that escapes any event dispatch is shown in the error box and the
// event loop goes on.
class TresmolvadinApplication : public QApplication {
    Q_OBJECT
public:
    // The language of Qt's own texts: the converter speaks Russian whatever
    // the desktop's language; the disk window follows the desktop.
    enum class QtTexts { Russian, SystemLanguage };

    TresmolvadinApplication(int &argc, char **argv, QtTexts qtTexts = QtTexts::Russian);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    // Qt's own texts (context menus, standard buttons) in the program's
    // language; English where the translations are not installed.
    QTranslator qtTexts_;
};

// The title captions the error boxes.
void SetApplicationTitle(const QString &title);
QString ApplicationTitle();

// Restores the main window if it is minimised, shows it above the program's
// other windows and gives the foreground to the window the user last worked
// in: an open modal question, or else the main window.
void BringApplicationToFront(QWidget *mainWindow);

// The error box's text for an exception message: "." is appended when the
// message is not empty and its last character's code is greater than that of ".".
QString ErrorBoxText(const QString &message);
// The error box itself: captioned with the title, a stop icon, one OK button.
std::unique_ptr<QMessageBox> MakeErrorBox(const QString &text);

// Where error boxes go. The default shows MakeErrorBox() modally; tests install
// their own display to observe the boxes without blocking. Returns the display
// that was installed before; an empty function restores the default.
using ErrorDisplay = std::function<void(const QString &caption, const QString &text)>;
ErrorDisplay SetErrorDisplay(ErrorDisplay display);

// Shows the exception being handled in the error box. Call only inside a
// catch block; never throws.
void ShowCurrentException() noexcept;

// Runs one event handler; whatever it throws is shown in the error box and
// goes no further.
template <typename Handler>
void RunGuarded(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (...) {
        ShowCurrentException();
    }
}
