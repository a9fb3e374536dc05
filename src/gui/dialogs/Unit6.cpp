#include "Unit6.h"

#include <QMessageBox>

// Stand-in until the real About window is built.
void ShowAboutWindow()
{
    QMessageBox::about(nullptr, "О программе...", "Tresmolvadin");
}
