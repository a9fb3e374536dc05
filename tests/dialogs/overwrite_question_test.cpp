#include "Unit2.h"
#include "Unit4.h"

#include "main_window_fixture.h"
#include "modal_driver.h"

#include <QTest>

#include <algorithm>
#include <functional>

namespace {

const std::string kAbortLine = "... Операция прервана ...";

// Answers the open question in one way.
using Answer = std::function<void(TForm4 &question)>;

struct OverwriteCase {
    const char *name;
    Answer answer;
    bool overwritten;
};

void ClickYes(TForm4 &question)
{
    QTest::mouseClick(question.ui.Button1, Qt::LeftButton);
}

void ClickNo(TForm4 &question)
{
    QTest::mouseClick(question.ui.Button2, Qt::LeftButton);
}

const OverwriteCase kOverwriteCases[] = {
    {"YesButton", ClickYes, true},
    {"NoButton", ClickNo, false},
    {"ClosedWithoutAnswer", [](TForm4 &question) { question.close(); }, false},
    {"EscapeIgnoredThenYes",
     [](TForm4 &question) {
         QTest::keyClick(&question, Qt::Key_Escape);
         ASSERT_TRUE(question.isVisible()) << "Escape closed the question";
         ClickYes(question);
     },
     true},
    {"EnterPressesFocusedNo",
     [](TForm4 &question) {
         question.ui.Button2->setFocus();
         QTest::keyClick(question.ui.Button2, Qt::Key_Return);
     },
     false},
    {"SpacePressesFocusedYes",
     [](TForm4 &question) {
         question.ui.Button1->setFocus();
         QTest::keyClick(question.ui.Button1, Qt::Key_Space);
     },
     true},
};

class OverwriteQuestionTest : public MainWindowTest {
protected:
    // A BK-BIN file whose plain output already exists with other bytes.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        WriteBytes(dir_.file("demo.bin"), BkBinImage(01000, newData_));
        WriteBytes(dir_.file("demo"), oldData_);
    }

    // Converts demo.bin, answering the question with answer.
    void ConvertAnswering(const Answer &answer)
    {
        WhenModalShown([&](QWidget &window) {
            auto *question = qobject_cast<TForm4 *>(&window);
            ASSERT_NE(question, nullptr) << "the open window is not the overwrite question";
            ASSERT_EQ(question, Form4);
            answer(*question);
        });
        Process(dir_.file("demo.bin"));
    }

    long AbortLines() const
    {
        const auto lines = LogLines();
        return std::count(lines.begin(), lines.end(), kAbortLine);
    }

    const Bytes newData_ = PatternBytes(10);
    const Bytes oldData_ = {1, 2, 3};
};

TEST_F(OverwriteQuestionTest, OnlyYesOverwrites)
{
    for (const OverwriteCase &c : kOverwriteCases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir_.file("demo"), oldData_);
        const long abortLinesBefore = AbortLines();

        ConvertAnswering(c.answer);

        EXPECT_FALSE(Form4->isVisible());
        EXPECT_EQ(OverwriteRefused, !c.overwritten);
        EXPECT_EQ(ReadBytes(dir_.file("demo")), c.overwritten ? newData_ : oldData_);
        EXPECT_EQ(LastProcessOutcome(), c.overwritten ? ProcessOutcome::Succeeded : ProcessOutcome::Refused);
        EXPECT_EQ(AbortLines() - abortLinesBefore, c.overwritten ? 0 : 1);
        if (!c.overwritten) {
            EXPECT_EQ(LogLines().back(), kAbortLine);
        }
    }
}

TEST_F(OverwriteQuestionTest, NoForOneFileDoesNotCarryOverToTheNext)
{
    ConvertAnswering(ClickNo);
    TForm4 *const firstWindow = Form4;
    EXPECT_EQ(ReadBytes(dir_.file("demo")), oldData_);

    ConvertAnswering(ClickYes);
    EXPECT_EQ(Form4, firstWindow) << "the question window was not reused";
    EXPECT_FALSE(OverwriteRefused);
    EXPECT_EQ(ReadBytes(dir_.file("demo")), newData_);
}

TEST_F(OverwriteQuestionTest, OpensCentredOverTheMainWindowWhereverItWent)
{
    for (const QPoint mainAt : {QPoint(100, 50), QPoint(420, 260), QPoint(-30, 15)}) {
        SCOPED_TRACE(testing::Message() << "main window at " << mainAt.x() << "," << mainAt.y());
        mainWindow_->move(mainAt);
        ConvertAnswering([](TForm4 &question) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return question.frameGeometry().topLeft() == CentredOverMainWindow(question); }));
            // Dragged away, it comes back with the next paint.
            question.move(question.pos() + QPoint(40, 40));
            question.repaint();
            EXPECT_EQ(question.frameGeometry().topLeft(), CentredOverMainWindow(question));
            ClickNo(question);
        });
    }
}

TEST_F(OverwriteQuestionTest, FirstOpensWithFocusOnYes)
{
    if (Form4)
        GTEST_SKIP() << "the question window exists already; ctest runs each test in a fresh process";
    ConvertAnswering([](TForm4 &question) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return question.ui.Button1->hasFocus(); }));
        ClickNo(question);
    });
}

// The question reopens with the focus on the button that had it last; that
// button must look focused at once, before any key is pressed, since Enter
// presses it.
TEST_F(OverwriteQuestionTest, FocusedButtonIsMarkedFromTheStart)
{
    ConvertAnswering(ClickNo); // the click leaves the focus on "Нет"
    ConvertAnswering([](TForm4 &question) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return question.ui.Button2->hasFocus(); }));
        const QImage focused = question.ui.Button2->grab().toImage();
        question.ui.Button1->setFocus(Qt::OtherFocusReason);
        const QImage unfocused = question.ui.Button2->grab().toImage();
        EXPECT_NE(focused, unfocused) << "the focused button looks like any other";
        ClickYes(question);
    });
}

} // namespace
