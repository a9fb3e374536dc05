#pragma once

#include <QWidget>

namespace Ui {
class Form1;
}

// The main window. (Skeleton: the window, the queue and the drop handling are built on this.)
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

private:
    Ui::Form1 *ui;
};

// The one main window; the dialogs centre themselves over it and repaint it.
extern TForm1 *Form1;
