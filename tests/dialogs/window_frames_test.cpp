#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct FrameCase {
    const char *name;
    std::function<std::unique_ptr<QDialog>()> make;
    QSize clientSize;
    QString caption;
    QPoint storedPosition;
};

const FrameCase kFrameCases[] = {
    {"OverwriteQuestion", [] { return std::make_unique<TForm4>(); }, {237, 68}, "Tresmolvadin", {490, 253}},
    {"AddressDialog", [] { return std::make_unique<TForm5>(); }, {237, 68}, "Tresmolvadin", {517, 291}},
    {"AboutWindow", [] { return std::make_unique<TForm6>(); }, {474, 237}, "О программе...", {422, 203}},
};

TEST(WindowFrames, FixedSizeCaptionOnlyNoOwner)
{
    const Qt::WindowFlags captionButtons = Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint;
    for (const FrameCase &c : kFrameCases) {
        SCOPED_TRACE(c.name);
        const auto window = c.make();
        EXPECT_EQ(window->parent(), nullptr);
        EXPECT_EQ(window->windowTitle(), c.caption);
        EXPECT_EQ(window->size(), c.clientSize);
        EXPECT_EQ(window->minimumSize(), c.clientSize);
        EXPECT_EQ(window->maximumSize(), c.clientSize);
        EXPECT_EQ(window->pos(), c.storedPosition);
        EXPECT_FALSE(window->windowFlags() & captionButtons);
        EXPECT_TRUE(window->windowFlags() & Qt::CustomizeWindowHint);
        EXPECT_TRUE(window->windowFlags() & Qt::WindowTitleHint);
        EXPECT_FALSE(window->testAttribute(Qt::WA_DeleteOnClose));
    }
}

TEST(WindowFrames, QuestionTextsShowWhole)
{
    TForm4 overwrite;
    TForm5 address;
    for (const QLabel *label : {overwrite.ui.Label1, address.ui.Label1}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
    }
}

TEST(WindowFrames, AboutTextNeedsNoSidewaysScrolling)
{
    TForm6 about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QApplication::processEvents();
    EXPECT_EQ(about.ui.ListBox1->horizontalScrollBar()->maximum(), 0);
    about.close();
}

} // namespace
