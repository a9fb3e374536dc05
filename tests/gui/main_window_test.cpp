// The main window as it starts: caption, controls, colours, and the
// command-line intake.
#include "Unit1.h"
#include "Unit2.h"
#include "error_box_recorder.h"
#include "temp_dir.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

TEST(MainWindow, StartsIdleInConversionModeWithTheVersionInItsCaption)
{
    ErrorBoxRecorder errors;
    InputPath = "left over from before";
    TForm1 form;

    EXPECT_EQ(Form1, &form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tresmolvadin v.0.002b"));
    EXPECT_TRUE(form.ui.RadioButton1->isChecked());
    EXPECT_FALSE(form.ui.RadioButton2->isChecked());
    EXPECT_EQ(form.ui.ListBox1->count(), 0);
    EXPECT_EQ(form.ProgressBar1().Max(), 0);
    EXPECT_EQ(form.ProgressBar1().Position(), 0);
    EXPECT_TRUE(form.PendingFiles().empty());
    EXPECT_TRUE(InputPath.empty());
    EXPECT_TRUE(form.acceptDrops());
    EXPECT_TRUE(form.Timer1.isActive());
    EXPECT_EQ(form.Timer1.interval(), 600);
    EXPECT_TRUE(errors.boxes.empty());
}

TEST(MainWindow, HasAFixedSizeAndOnlyACloseButton)
{
    TForm1 form;
    EXPECT_EQ(form.minimumSize(), QSize(370, 290));
    EXPECT_EQ(form.maximumSize(), QSize(370, 290));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST(MainWindow, ModeButtonsAreOneExclusivePairOfTheWindowItself)
{
    TForm1 form;
    QRadioButton *conversion = form.ui.RadioButton1;
    QRadioButton *address = form.ui.RadioButton2;
    // Children of the window, drawn over the frame, not inside it.
    EXPECT_EQ(conversion->parentWidget(), &form);
    EXPECT_EQ(address->parentWidget(), &form);
    EXPECT_TRUE(form.ui.RadioGroup1->geometry().contains(conversion->geometry()));
    EXPECT_TRUE(form.ui.RadioGroup1->geometry().contains(address->geometry()));

    struct Case {
        const char *name;
        QRadioButton *clicked;
        bool expectConversion;
    };
    const Case cases[] = {
        {"address mode clears conversion", address, false},
        {"conversion mode clears address", conversion, true},
        {"address mode again", address, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.clicked->click();
        EXPECT_EQ(conversion->isChecked(), c.expectConversion);
        EXPECT_EQ(address->isChecked(), !c.expectConversion);
    }
}

QColor CentreColour(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(MainWindow, ShowsAGreenBarAndASkyBlueLog)
{
    TempDir dir;
    TForm1 form({dir.file("queued.bin")});
    form.show();
    ASSERT_EQ(form.ProgressBar1().Position(), 1); // a full bar
    EXPECT_EQ(CentreColour(form.ui.ProgressBar1), QColor(0, 128, 0));
    EXPECT_EQ(CentreColour(form.ui.ListBox1), QColor(166, 202, 240));
}

TEST(MainWindow, ShowsTheLogoAtItsOwnSizeClippedToThePictureArea)
{
    TForm1 form;
    const QPixmap logo = form.ui.Image1->pixmap();
    EXPECT_EQ(logo.size(), QSize(128, 128));
    EXPECT_EQ(form.ui.Image1->size(), QSize(84, 60));
    EXPECT_FALSE(form.ui.Image1->hasScaledContents());
    // The picture's top-left corner is the control's top-left corner.
    const QImage shown = form.ui.Image1->grab().toImage();
    const QImage original = logo.toImage();
    for (const QPoint point : {QPoint(0, 0), QPoint(40, 30), QPoint(83, 59)})
        EXPECT_EQ(shown.pixelColor(point), original.pixelColor(point)) << point.x() << "," << point.y();
}

TEST(MainWindow, QueuesTheCommandLineArgumentsInOrderWithAFullBar)
{
    TempDir dir;
    // A name that is not UTF-8 is queued with its bytes as they are.
    const std::vector<std::string> paths = {dir.file("first.bin"), dir.file("second file.bin"),
                                            dir.file("\xff\xfe.bin")};

    TForm1 form(paths);

    EXPECT_EQ(std::vector<std::string>(form.PendingFiles().begin(), form.PendingFiles().end()), paths);
    EXPECT_EQ(form.ProgressBar1().Max(), 3);
    EXPECT_EQ(form.ProgressBar1().Position(), 3);
    EXPECT_TRUE(form.Timer1.isActive());
}

TEST(MainWindow, LogKeepsItsNewestLineInView)
{
    TForm1 form;
    form.show();
    QListWidget *list = form.ui.ListBox1;
    for (int n = 1; n <= 25; ++n) {
        SCOPED_TRACE(n);
        LogMessage("line " + std::to_string(n));
        ASSERT_EQ(list->count(), n);
        const QRect newest = list->visualItemRect(list->item(n - 1));
        EXPECT_TRUE(list->viewport()->rect().contains(newest));
    }
    // Scrolled to the end, not merely somewhere that shows the newest line.
    EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
}

// Qt hands a drop to the nearest widget under the cursor that accepts drops,
// so the window gets files dropped over any of its controls only while none
// of them accepts drops itself.
TEST(MainWindow, NoControlTakesDropsAwayFromTheWindow)
{
    TForm1 form;
    for (QWidget *child : form.findChildren<QWidget *>()) {
        SCOPED_TRACE(child->objectName().toStdString() + " " + child->metaObject()->className());
        EXPECT_FALSE(child->acceptDrops());
    }
}

} // namespace
