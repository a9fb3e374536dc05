#pragma once

// The bevel that the Fusion style draws along a main window's top toolbar,
// drawn with one-pixel rectangles instead of lines. Qt's raster engine hands
// every line longer than about 96 pixels to its thread pool, a few pixels per
// task, and waits for the tasks: the toolbar's three lines across the window
// were 36 tasks in the first paint, and started the pool's threads, some
// 0.8 ms. A rectangle is filled in one piece on the GUI thread. The pixels
// are the same, which a test checks against Fusion's own drawing.

#include <QProxyStyle>

class QToolBar;

class ToolBarBevelStyle : public QProxyStyle {
public:
    // Gives toolBar this style where the application's style is Fusion, whose
    // colours and places the bevel repeats; elsewhere the toolbar keeps the
    // application's style. The style belongs to owner, which must outlive the
    // toolbar. True when it was given.
    static bool InstallOn(QToolBar *toolBar, QObject *owner);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;

private:
    ToolBarBevelStyle();
};
