#include "Unit2.h"

#include "main_window_fixture.h"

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

} // namespace
