#include "Unit2.h"

#include "main_window_fixture.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>

namespace {

class LogListTest : public MainWindowTest {};

// The last line is scrolled wholly into view (lines may be wider than the list).
bool LastLineInView(const QListWidget &list)
{
    const QRect lastLine = list.visualItemRect(list.item(list.count() - 1));
    return lastLine.top() >= 0 && lastLine.bottom() < list.viewport()->height();
}

TEST_F(LogListTest, LongMessageIsCutAndScrolledToItsLastLine)
{
    for (int line = 0; line < 20; ++line)
        LogMessage("строка " + std::to_string(line));
    const std::string folder = "/home/user/programs/games/" + std::string(30, 'x') + "/";
    const std::string text = "Имя входного файла: " + folder + "long file name with blanks " + std::string(40, 'y');
    const std::size_t before = LogLines().size();

    LogMessage(text);

    const auto lines = LogLines();
    ASSERT_GT(lines.size(), before + 1) << "the long message was not cut";
    std::string joined;
    for (std::size_t line = before; line < lines.size(); ++line)
        joined += lines[line];
    EXPECT_EQ(joined, text);
    EXPECT_TRUE(LastLineInView(*mainWindow_->ui.ListBox1));
}

// A line wider than the list is shown whole: the list scrolls sideways as far
// as the line reaches, and nothing of it is elided.
TEST_F(LogListTest, LongLineCanBeReadWholeByScrollingSideways)
{
    const std::string name = "/home/user/" + std::string(100, 'a') + std::string(100, 'z') + ".bin";
    LogMessage("Преобразование файла в БК-BIN.");
    LogMessage("Имя входного файла: " + name);
    // Shorter lines follow, as they do after every file name.
    LogMessage("Адрес(oct): 1000");
    LogMessage("Операция выполнена успешно.");
    QListWidget &list = *mainWindow_->ui.ListBox1;
    QApplication::processEvents();

    QListWidgetItem *const longLine = list.item(1);
    ASSERT_TRUE(longLine->text().endsWith(QString::fromStdString(name)));
    const QRect lineRect = list.visualItemRect(longLine);
    EXPECT_GE(lineRect.width(), list.fontMetrics().horizontalAdvance(longLine->text()))
        << "the line is clipped or elided";
    const QScrollBar &sideways = *list.horizontalScrollBar();
    EXPECT_TRUE(sideways.isVisible());
    EXPECT_EQ(sideways.value(), 0) << "the lines' starts are not in view";
    EXPECT_GE(sideways.maximum() + list.viewport()->width(), lineRect.right() + 1)
        << "the end of the line cannot be reached";
    EXPECT_TRUE(LastLineInView(list));
}

TEST_F(LogListTest, NameThatIsNotUtf8IsShownWithReplacementCharacters)
{
    LogMessage("Имя входного файла: /tmp/\xff\xfe.bin");
    EXPECT_EQ(mainWindow_->ui.ListBox1->item(0)->text(), QStringLiteral("Имя входного файла: /tmp/\uFFFD\uFFFD.bin"));
}

} // namespace
