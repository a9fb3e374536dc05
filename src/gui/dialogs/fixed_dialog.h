#pragma once

#include <QDialog>

class QKeyEvent;
class QShowEvent;

// The program's small modal windows: a caption bar without any buttons, a
// fixed size, no owner, hidden (not destroyed) when closed. None of them has
// a cancel button, so Escape does nothing; Enter presses the button that has
// the keyboard focus and nothing else, so that button is marked as soon as
// the window opens.
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    FixedDialog();

protected:
    // Call after the form is set up: fixes the window at its designed size
    // and places it at its stored position.
    void FixSizeAndPlace(int left, int top);

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
