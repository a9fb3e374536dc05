#pragma once

#include "fixed_dialog.h"
#include "ui_Form5.h"

#include <QString>

#include <string>

class QPaintEvent;

// The load-address dialog: an octal number edited in Edit1, closed by Enter
// or "Ввод". It has no cancel; every close hands back the field's text.
class TForm5 : public FixedDialog {
    Q_OBJECT
public:
    TForm5();

    Ui::Form5 ui;

    void Button1Click();
    // Sets the default text, selected, each time the dialog becomes active.
    void FormActivate();
    // Called for each character typed into Edit1: digits 0-7, backspace and
    // Enter pass (Enter closes the dialog); any other character is replaced
    // by the null character and never reaches the field.
    void Edit1KeyPress(char16_t &key);
    // Keeps the dialog centred over the main window.
    void FormPaint();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// The one dialog; created by the first request, then reused.
extern TForm5 *Form5;
// The default text of the current request.
extern QString AddressDefault;

// Shows the dialog with defaultText selected for editing, returns the field's
// text when it closes (possibly empty or with any characters), then repaints
// the main window.
std::string AskAddress(const std::string &defaultText);
