#include "Unit5.h"

#include <QInputDialog>

// Stand-in until the real dialog is built.
std::string AskAddress(const std::string &defaultText)
{
    return QInputDialog::getText(nullptr, "Tresmolvadin", "Введите адрес BIN файла (восьмеричный)",
                                 QLineEdit::Normal, QString::fromStdString(defaultText))
        .toStdString();
}
