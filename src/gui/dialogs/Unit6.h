#pragma once

#include "fixed_dialog.h"
#include "ui_Form6.h"

#include <array>

// The About window: the program's fixed text in a fixed-pitch list and a
// "Закрыть" button.
class TForm6 : public FixedDialog {
    Q_OBJECT
public:
    TForm6();

    Ui::Form6 ui;

    void Button1Click();
    // Fills the list from AboutLines; runs once, when the window is created.
    void FormCreate();
    // Gives the list the keyboard focus, so the arrow keys scroll the text.
    void FormActivate();

protected:
    bool event(QEvent *event) override;

private:
    // The width in pixels that a row of the text may take in the list.
    int AboutTextWidth() const;
};

// The window's text, one row per list line. The running text is justified to
// 48 characters, so it lines up only in a fixed-pitch font.
extern const std::array<const char *, 50> AboutLines;

// The one About window; created by the first click on "О программе".
extern TForm6 *Form6;

// Opens the About window modally (creating it on first use, centred over the
// main window) and repaints the main window when it has closed.
void ShowAboutWindow();
