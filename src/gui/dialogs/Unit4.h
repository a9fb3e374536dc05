#pragma once

#include "fixed_dialog.h"
#include "ui_Form4.h"

class QPaintEvent;

// The overwrite question: "Файл существует. Перезаписать?" with "Да" and "Нет".
class TForm4 : public FixedDialog {
    Q_OBJECT
public:
    TForm4();

    Ui::Form4 ui;

    void Button1Click();
    void Button2Click();
    // Keeps the question centred over the main window.
    void FormPaint();

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The one question window; created by the first question, then reused.
extern TForm4 *Form4;
// The answer to the current question: true unless the user pressed "Да".
extern bool OverwriteRefused;

// The overwrite question. Shows it modally (creating the window on first use)
// and returns true when the user refused ("Нет"). Any way of closing it other
// than "Да" refuses, so dismissing the question never overwrites a file.
bool ShowOverwriteQuestion();
