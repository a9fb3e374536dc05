#include "main_window_side.h"

#include "Unit1.h"
#include "Unit4.h"
#include "Unit5.h"

#include <QAbstractItemDelegate>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>

#include <algorithm>

bool MainWindowSide::AddressModeSelected()
{
    return Form1->ui.RadioButton2->isChecked();
}

void MainWindowSide::FocusAboutButton()
{
    Form1->ui.Button1->setFocus();
}

namespace {

// Appends a line to the log list, sized so that the widest line so far fits.
// The list gives every line the size of its last one (which keeps a long log
// fast), so the last line carries the widest width: no line is cut short, and
// the list scrolls sideways as far as the widest line reaches.
void AppendWholeLine(QListWidget &list, const QString &text)
{
    auto *item = new QListWidgetItem(text);
    list.addItem(item);
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.widget = &list;
    const QSize natural = list.itemDelegate()->sizeHint(option, list.indexFromItem(item));
    const int widestBefore = list.count() > 1 ? list.item(list.count() - 2)->sizeHint().width() : 0;
    item->setSizeHint(QSize(std::max(natural.width(), widestBefore), natural.height()));
}

} // namespace

void MainWindowSide::AddLogLine(const std::string &line)
{
    QListWidget *list = Form1->ui.ListBox1;
    // Names that are not valid UTF-8 show replacement characters here; the
    // file itself is reached by its bytes.
    AppendWholeLine(*list, QString::fromStdString(line));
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
