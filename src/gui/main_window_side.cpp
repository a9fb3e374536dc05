#include "main_window_side.h"

#include "Unit1.h"
#include "Unit4.h"
#include "Unit5.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

bool MainWindowSide::AddressModeSelected()
{
    return Form1->ui.RadioButton2->isChecked();
}

void MainWindowSide::FocusAboutButton()
{
    Form1->ui.Button1->setFocus();
}

void MainWindowSide::AddLogLine(const std::string &line)
{
    QListWidget *list = Form1->ui.ListBox1;
    list->addItem(QString::fromStdString(line));
    // Make the newest line the top one as far as the list can scroll, so it is in view.
    list->scrollToItem(list->item(list->count() - 1), QAbstractItemView::PositionAtTop);
}

bool MainWindowSide::AskOverwriteRefused()
{
    return ShowOverwriteQuestion();
}

std::string MainWindowSide::AskAddress(const std::string &defaultText)
{
    return ::AskAddress(defaultText);
}

void MainWindowSide::RepaintMainWindow()
{
    Form1->repaint();
}
