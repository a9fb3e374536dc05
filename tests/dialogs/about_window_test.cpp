#include "Unit2.h"
#include "Unit5.h"
#include "Unit6.h"

#include "main_window_fixture.h"
#include "modal_driver.h"

#include <QFontInfo>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <set>

namespace {

constexpr std::size_t kAboutWidth = 48;

std::size_t Characters(const char *row)
{
    return static_cast<std::size_t>(QString::fromUtf8(row).toUcs4().size());
}

std::size_t LeadingSpaces(const char *row)
{
    const std::string text(row);
    return text.find_first_not_of(' ');
}

TEST(AboutLines, EmptyRowsAndWidth)
{
    const std::set<std::size_t> emptyRows = {0, 4, 12, 14, 24, 26, 31, 33, 39, 42, 45, 47, 49};
    ASSERT_EQ(AboutLines.size(), 50u);
    for (std::size_t row = 0; row < AboutLines.size(); ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row << ": " << AboutLines[row]);
        EXPECT_EQ(Characters(AboutLines[row]) == 0, emptyRows.count(row) == 1);
        EXPECT_LE(Characters(AboutLines[row]), kAboutWidth);
    }
}

TEST(AboutLines, BannerFrameLinesUp)
{
    // The frame's corners and sides stand in columns 4 and 31 (counting from 1).
    for (const std::size_t row : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        const std::string text = AboutLines[row];
        const char side = row == 2 ? '|' : '+';
        ASSERT_GE(text.size(), 31u);
        EXPECT_EQ(text[3], side);
        EXPECT_EQ(text[30], side);
    }
    EXPECT_NE(std::string(AboutLines[2]).find("| Tresmolvadin "), std::string::npos);
}

TEST(AboutLines, ClosingRowsKeepTheirPlaces)
{
    const std::string request = AboutLines[41];
    EXPECT_EQ(LeadingSpaces(AboutLines[40]), 2u);
    EXPECT_EQ(Characters(AboutLines[40]), kAboutWidth) << "the request's first row is justified";
    const std::string address = request.substr(request.rfind(' ') + 1);
    EXPECT_NE(address.find('@'), std::string::npos) << "row 41 ends in a contact address";
    EXPECT_TRUE(address.ends_with(".invalid") || address.ends_with("example.com") || address.ends_with("example.org"))
        << address << " is not a reserved example address";
    for (const std::size_t row : {44u, 46u, 48u}) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        EXPECT_EQ(LeadingSpaces(AboutLines[row]), 1u);
    }
    const std::string placeAndDate = AboutLines[48];
    EXPECT_EQ(Characters(AboutLines[48]), kAboutWidth) << "the date stands at the row's right end";
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(placeAndDate.back())));
}

class AboutWindowTest : public MainWindowTest {
protected:
    // Clicks "О программе" and runs answer in the open About window.
    void OpenAbout(std::function<void(TForm6 &about)> answer)
    {
        WhenModalShown([&](QWidget &window) {
            auto *about = qobject_cast<TForm6 *>(&window);
            ASSERT_NE(about, nullptr) << "the open window is not the About window";
            ASSERT_EQ(about, Form6);
            answer(*about);
        });
        QTest::mouseClick(mainWindow_->ui.Button1, Qt::LeftButton);
        EXPECT_FALSE(Form6->isVisible());
    }
};

void ExpectTheWholeText(const TForm6 &about)
{
    ASSERT_EQ(about.ui.ListBox1->count(), 50);
    for (int row = 0; row < 50; ++row)
        EXPECT_EQ(about.ui.ListBox1->item(row)->text(), QString::fromUtf8(AboutLines[row])) << "row " << row;
}

TEST_F(AboutWindowTest, CreatedOnceFilledOnceCentredAtEveryOpening)
{
    if (Form6)
        GTEST_SKIP() << "the About window exists already; ctest runs each test in a fresh process";
    TForm6 *firstWindow = nullptr;
    OpenAbout([&](TForm6 &about) {
        firstWindow = &about;
        ExpectTheWholeText(about);
        EXPECT_TRUE(QTest::qWaitFor([&] { return about.ui.ListBox1->hasFocus(); }));
        EXPECT_EQ(about.frameGeometry().topLeft(), CentredOverMainWindow(about));
        // Dragged away, it stays where it was put while open.
        const QPoint draggedTo = about.pos() + QPoint(70, -30);
        about.move(draggedTo);
        about.repaint();
        EXPECT_EQ(about.pos(), draggedTo);
        QTest::mouseClick(about.ui.Button1, Qt::LeftButton);
    });

    mainWindow_->move(420, 300);
    OpenAbout([&](TForm6 &about) {
        EXPECT_EQ(&about, firstWindow) << "a second About window was made";
        ExpectTheWholeText(about);
        EXPECT_EQ(about.frameGeometry().topLeft(), CentredOverMainWindow(about));
        about.close();
    });
}

TEST_F(AboutWindowTest, OnlyCloseButtonOrWindowCloseEndsIt)
{
    OpenAbout([](TForm6 &about) {
        QWidget &list = *about.ui.ListBox1;
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down, Qt::Key_PageDown}) {
            QTest::keyClick(&list, key);
            EXPECT_TRUE(about.isVisible()) << "key " << key << " in the list closed the window";
        }
        // Tab moves to "Закрыть"; Enter there closes.
        QTest::keyClick(&list, Qt::Key_Tab);
        ASSERT_TRUE(about.ui.Button1->hasFocus());
        QTest::keyClick(about.ui.Button1, Qt::Key_Return);
    });
    OpenAbout([](TForm6 &about) {
        about.ui.Button1->setFocus();
        QTest::keyClick(about.ui.Button1, Qt::Key_Space);
    });
}

TEST_F(AboutWindowTest, ListShowsTheTextInFixedPitchOnSkyBlue)
{
    OpenAbout([](TForm6 &about) {
        const QListWidget &list = *about.ui.ListBox1;
        EXPECT_TRUE(QFontInfo(list.font()).fixedPitch()) << QFontInfo(list.font()).family().toStdString();
        const QFontMetrics metrics(list.font());
        EXPECT_EQ(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("ЖЖЖЖ"));
        EXPECT_EQ(QFontInfo(list.font()).pixelSize(), 16);
        EXPECT_EQ(list.palette().color(QPalette::Base), QColor(166, 202, 240));
        about.close();
    });
}

// Drops a file onto the main window, as the desktop would.
void DropOntoMainWindow(const std::string &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QDragEnterEvent enter(QPoint(150, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1, &enter);
    QDropEvent drop(QPointF(150, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1, &drop);
}

TEST_F(AboutWindowTest, QueueGoesOnWhileItIsOpenAndQuestionsOpenOverIt)
{
    const Bytes data = PatternBytes(8);
    WriteBytes(dir_.file("tape"), data);
    // Queued before the window opens; its tick comes while the window is open.
    DropOntoMainWindow(dir_.file("tape"));
    ASSERT_EQ(mainWindow_->PendingCount(), 1);
    OpenAbout([&](TForm6 &about) {
        WhenModalShown([](QWidget &question) {
            auto *dialog = qobject_cast<TForm5 *>(&question);
            ASSERT_NE(dialog, nullptr) << "the address question did not open over the About window";
            QTest::keyClicks(dialog->ui.Edit1, "3000");
            QTest::keyClick(dialog->ui.Edit1, Qt::Key_Return);
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(dir_.file("tape.bin")); }, 10000));
        EXPECT_TRUE(about.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &about);
        about.close();
    });
    EXPECT_EQ(ReadBytes(dir_.file("tape.bin")), BkBinImage(03000, data));
}

} // namespace
