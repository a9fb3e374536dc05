#include "centring.h"

#include "main_window_fixture.h"
#include "modal_driver.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

struct CentringCase {
    const char *name;
    std::int32_t mainStart, mainSize, ownSize;
    std::int32_t expected;
};

void PrintTo(const CentringCase &c, std::ostream *out)
{
    *out << c.name;
}

class CentredStartTest : public ::testing::TestWithParam<CentringCase> {};

TEST_P(CentredStartTest, HalvesEachSizeOnItsOwn)
{
    const CentringCase &c = GetParam();
    EXPECT_EQ(CentredStart(c.mainStart, c.mainSize, c.ownSize), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Centring, CentredStartTest,
    ::testing::Values(
        // 376/2 - 243/2 rounded separately: 188 - 121, not (376 - 243)/2 = 66.
        CentringCase{"EvenMainOddDialogWidth", 300, 376, 243, 367},
        CentringCase{"BothWidthsOdd", 100, 377, 243, 167},
        CentringCase{"HeightsEvenAndOdd", 50, 320, 97, 162},
        CentringCase{"MainWindowPartlyOffScreen", -500, 377, 243, -433},
        CentringCase{"DialogLargerThanMainWindow", 0, 100, 301, -100},
        CentringCase{"EqualSizes", 40, 237, 237, 40}),
    [](const auto &info) { return std::string(info.param.name); });

// Counts the moves a window reports.
class MoveCounter : public QObject {
public:
    int moves = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            ++moves;
        return false;
    }
};

class CentreOverMainWindowTest : public MainWindowTest {};

TEST_F(CentreOverMainWindowTest, MovesOnceAndNotAgainWhenInPlace)
{
    QDialog dialog;
    dialog.setFixedSize(243, 97);
    dialog.move(0, 0);
    dialog.show();
    WaitUntilShown(dialog);
    MoveCounter counter;
    dialog.installEventFilter(&counter);

    CentreOverMainWindow(dialog);
    QApplication::processEvents();
    EXPECT_EQ(dialog.frameGeometry().topLeft(), CentredOverMainWindow(dialog));
    EXPECT_GT(counter.moves, 0);

    counter.moves = 0;
    CentreOverMainWindow(dialog);
    QApplication::processEvents();
    EXPECT_EQ(counter.moves, 0) << "a window already in place was moved again";
}

TEST_F(CentreOverMainWindowTest, FollowsTheMainWindowIncludingNegativePositions)
{
    QDialog dialog;
    dialog.setFixedSize(243, 97);
    for (const QPoint mainAt : {QPoint(300, 200), QPoint(-150, -40), QPoint(10, 10)}) {
        SCOPED_TRACE(testing::Message() << "main window at " << mainAt.x() << "," << mainAt.y());
        mainWindow_->move(mainAt);
        QApplication::processEvents();
        CentreOverMainWindow(dialog);
        const QRect main = mainWindow_->frameGeometry();
        const QRect own = dialog.frameGeometry();
        EXPECT_EQ(own.left(), main.left() + main.width() / 2 - own.width() / 2);
        EXPECT_EQ(own.top(), main.top() + main.height() / 2 - own.height() / 2);
    }
}

TEST(CentreOverMainWindowAlone, LeavesTheWindowWhereItIsWithoutMainWindow)
{
    ASSERT_EQ(Form1, nullptr);
    QDialog dialog;
    dialog.move(12, 34);
    CentreOverMainWindow(dialog);
    EXPECT_EQ(dialog.pos(), QPoint(12, 34));
}

} // namespace
