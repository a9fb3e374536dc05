#include "fixed_dialog.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

FixedDialog::FixedDialog()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
}

void FixedDialog::FixSizeAndPlace(int left, int top)
{
    setFixedSize(size());
    move(left, top);
}

void FixedDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void FixedDialog::showEvent(QShowEvent *event)
{
    // Styles draw the focus mark only once the keyboard has moved the focus
    // in a window; here it shows from the start which button Enter presses.
    setAttribute(Qt::WA_KeyboardFocusChange);
    QDialog::showEvent(event);
}
