#include "Unit4.h"

#include <QMessageBox>

// Stand-in until the real question window is built.
bool ShowOverwriteQuestion()
{
    return QMessageBox::question(nullptr, "Tresmolvadin", "Файл существует. Перезаписать?")
        != QMessageBox::Yes;
}
