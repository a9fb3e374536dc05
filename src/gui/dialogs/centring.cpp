#include "centring.h"

#include "Unit1.h"

#include <QWidget>

void CentreOverMainWindow(QWidget &window)
{
    if (!Form1)
        return;
    const QRect mainFrame = Form1->frameGeometry();

    const QRect beforeLeft = window.frameGeometry();
    const std::int32_t left = CentredStart(mainFrame.left(), mainFrame.width(), beforeLeft.width());
    if (left != beforeLeft.left())
        window.move(left, beforeLeft.top());

    const QRect beforeTop = window.frameGeometry();
    const std::int32_t top = CentredStart(mainFrame.top(), mainFrame.height(), beforeTop.height());
    if (top != beforeTop.top())
        window.move(beforeTop.left(), top);
}
