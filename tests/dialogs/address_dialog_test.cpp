#include "Unit2.h"
#include "Unit5.h"

#include "main_window_fixture.h"
#include "modal_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <functional>

namespace {

// Keys typed into the open dialog's field, which has the focus.
using Typing = std::function<void(TForm5 &dialog, QLineEdit &field)>;

// AlreadyClosed: the typing itself must have closed the dialog.
enum class Closing { Enter, KeypadEnter, InputButton, WindowClose, AlreadyClosed };

struct TypingCase {
    const char *name;
    const char *defaultText;
    Typing typing;
    Closing closing;
    const char *expected;
};

void Keys(QLineEdit &field, std::initializer_list<Qt::Key> keys)
{
    for (Qt::Key key : keys)
        QTest::keyClick(&field, key);
}

const TypingCase kTypingCases[] = {
    {"EnterAloneKeepsDefault", "1000", [](TForm5 &, QLineEdit &) {}, Closing::Enter, "1000"},
    {"FirstDigitReplacesDefault", "1000", [](TForm5 &, QLineEdit &f) { QTest::keyClicks(&f, "52"); },
     Closing::Enter, "52"},
    {"AllOctalDigitsPass", "1000", [](TForm5 &, QLineEdit &f) { QTest::keyClicks(&f, "01234567"); },
     Closing::Enter, "01234567"},
    {"NonOctalCharactersDiscarded", "1000",
     [](TForm5 &dialog, QLineEdit &f) {
         QTest::keyClick(&f, Qt::Key_End);
         QTest::keyClicks(&f, "89aZ -+.x");
         QTest::sendKeyEvent(QTest::Click, &f, Qt::Key_unknown, QStringLiteral("Я"), Qt::NoModifier);
         QTest::keyClick(&f, Qt::Key_Escape);
         EXPECT_TRUE(dialog.isVisible()) << "Escape closed the dialog";
         QTest::keyClick(&dialog, Qt::Key_Escape);
         EXPECT_TRUE(dialog.isVisible()) << "Escape closed the dialog";
     },
     Closing::Enter, "1000"},
    {"ClipboardShortcutsDoNothing", "1000",
     [](TForm5 &, QLineEdit &f) {
         QApplication::clipboard()->setText("777");
         QTest::keyClick(&f, Qt::Key_End);
         QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier);
         QTest::keyClick(&f, Qt::Key_Home, Qt::ShiftModifier);
         QTest::keyClick(&f, Qt::Key_X, Qt::ControlModifier);
         QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier);
         EXPECT_EQ(QApplication::clipboard()->text(), "777");
     },
     Closing::Enter, "1000"},
    {"ShiftInsertPastesUnfiltered", "1000",
     [](TForm5 &, QLineEdit &f) {
         QApplication::clipboard()->setText("9x");
         QTest::keyClick(&f, Qt::Key_End);
         QTest::keyClick(&f, Qt::Key_Insert, Qt::ShiftModifier);
     },
     Closing::Enter, "10009x"},
    {"DeleteAndArrowsKeepTheirEffect", "1234",
     [](TForm5 &, QLineEdit &f) { Keys(f, {Qt::Key_Home, Qt::Key_Right, Qt::Key_Delete, Qt::Key_End, Qt::Key_Left,
                                            Qt::Key_Backspace}); },
     Closing::Enter, "14"},
    // X11 sends the character 0x7f with Delete and keypad Delete; the keys
    // still delete, and a Ctrl+? that types 0x7f is still discarded.
    {"DeleteCarryingTheDelCharacterDeletes", "1234",
     [](TForm5 &, QLineEdit &f) {
         const QString del(QChar(0x7f));
         QTest::keyClick(&f, Qt::Key_Home);
         QTest::sendKeyEvent(QTest::Click, &f, Qt::Key_Delete, del, Qt::NoModifier);
         QTest::keyClick(&f, Qt::Key_Right);
         QTest::sendKeyEvent(QTest::Click, &f, Qt::Key_Delete, del, Qt::KeypadModifier);
         QTest::sendKeyEvent(QTest::Click, &f, Qt::Key_Question, del, Qt::ControlModifier);
     },
     Closing::Enter, "24"},
    {"BackspaceDeletes", "1000", [](TForm5 &, QLineEdit &f) { Keys(f, {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace}); },
     Closing::Enter, "10"},
    {"EmptiedField", "1000", [](TForm5 &, QLineEdit &f) { Keys(f, {Qt::Key_Delete}); }, Closing::Enter, ""},
    {"NoLengthLimit", "1", [](TForm5 &, QLineEdit &f) { QTest::keyClicks(&f, "7777777777777777777777"); },
     Closing::Enter, "7777777777777777777777"},
    {"KeypadEnterCloses", "1000", [](TForm5 &, QLineEdit &f) { QTest::keyClicks(&f, "2000"); }, Closing::KeypadEnter,
     "2000"},
    {"InputButtonReturnsTheSameText", "1000", [](TForm5 &, QLineEdit &f) { QTest::keyClicks(&f, "2000"); },
     Closing::InputButton, "2000"},
    {"WindowCloseReturnsTheText", "1000", [](TForm5 &, QLineEdit &f) { QTest::keyClicks(&f, "2000"); },
     Closing::WindowClose, "2000"},
    {"EnterOnFocusedInputButton", "1000",
     [](TForm5 &dialog, QLineEdit &f) {
         QTest::keyClicks(&f, "2000");
         dialog.ui.Button1->setFocus();
         QTest::keyClick(dialog.ui.Button1, Qt::Key_Return);
     },
     Closing::AlreadyClosed, "2000"},
};

void CloseDialog(TForm5 &dialog, Closing closing)
{
    switch (closing) {
    case Closing::Enter:
        QTest::keyClick(dialog.ui.Edit1, Qt::Key_Return);
        break;
    case Closing::KeypadEnter:
        QTest::keyClick(dialog.ui.Edit1, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Closing::InputButton:
        QTest::mouseClick(dialog.ui.Button1, Qt::LeftButton);
        break;
    case Closing::WindowClose:
        dialog.close();
        break;
    case Closing::AlreadyClosed:
        EXPECT_FALSE(dialog.isVisible());
        break;
    }
}

// Answers the next address request: checks it shows defaultText selected in
// the focused field, then runs answer.
void AnswerAddressRequest(const std::string &defaultText, std::function<void(TForm5 &)> answer)
{
    WhenModalShown([=](QWidget &window) {
        auto *dialog = qobject_cast<TForm5 *>(&window);
        ASSERT_NE(dialog, nullptr) << "the open window is not the address dialog";
        ASSERT_EQ(dialog, Form5);
        QLineEdit &field = *dialog->ui.Edit1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return field.hasFocus(); }));
        EXPECT_EQ(field.text().toStdString(), defaultText);
        EXPECT_EQ(field.selectedText().toStdString(), defaultText);
        answer(*dialog);
    });
}

class AddressDialogTest : public MainWindowTest {};

TEST_F(AddressDialogTest, TypedKeysAndTheWayOfClosing)
{
    for (const TypingCase &c : kTypingCases) {
        SCOPED_TRACE(c.name);
        AnswerAddressRequest(c.defaultText, [&](TForm5 &dialog) {
            c.typing(dialog, *dialog.ui.Edit1);
            CloseDialog(dialog, c.closing);
        });
        EXPECT_EQ(AskAddress(c.defaultText), c.expected);
        EXPECT_FALSE(Form5->isVisible());
    }
}

TEST_F(AddressDialogTest, SecondRequestShowsItsOwnDefaultInTheSameDialog)
{
    AnswerAddressRequest("1000", [](TForm5 &dialog) {
        QTest::keyClicks(dialog.ui.Edit1, "5");
        CloseDialog(dialog, Closing::InputButton);
    });
    EXPECT_EQ(AskAddress("1000"), "5");
    TForm5 *const firstDialog = Form5;

    // "Ввод" took the focus; the next request starts in the field again.
    AnswerAddressRequest("2000", [](TForm5 &dialog) { CloseDialog(dialog, Closing::Enter); });
    EXPECT_EQ(AskAddress("2000"), "2000");
    EXPECT_EQ(Form5, firstDialog);
}

TEST_F(AddressDialogTest, ReactivationResetsTheField)
{
    AnswerAddressRequest("1000", [](TForm5 &dialog) {
        QTest::keyClicks(dialog.ui.Edit1, "77");
        ASSERT_EQ(dialog.ui.Edit1->text(), "77");

        // Another window takes the focus, then the dialog again.
        QDialog elsewhere;
        elsewhere.setModal(true);
        elsewhere.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        ASSERT_FALSE(dialog.isActiveWindow());
        elsewhere.hide();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

        EXPECT_EQ(dialog.ui.Edit1->text(), "1000");
        EXPECT_EQ(dialog.ui.Edit1->selectedText(), "1000");
        CloseDialog(dialog, Closing::Enter);
    });
    EXPECT_EQ(AskAddress("1000"), "1000");
}

TEST_F(AddressDialogTest, OpensCentredOverTheMainWindowWhereverItWent)
{
    for (const QPoint mainAt : {QPoint(100, 50), QPoint(333, 222), QPoint(-60, -20)}) {
        SCOPED_TRACE(testing::Message() << "main window at " << mainAt.x() << "," << mainAt.y());
        mainWindow_->move(mainAt);
        AnswerAddressRequest("1000", [](TForm5 &dialog) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.frameGeometry().topLeft() == CentredOverMainWindow(dialog); }));
            dialog.move(dialog.pos() - QPoint(25, 25));
            dialog.repaint();
            EXPECT_EQ(dialog.frameGeometry().topLeft(), CentredOverMainWindow(dialog));
            CloseDialog(dialog, Closing::Enter);
        });
        AskAddress("1000");
    }
}

struct WrittenAddressCase {
    const char *name;
    Typing typing;
    unsigned address;
    const char *addressLine;
};

const WrittenAddressCase kWrittenAddressCases[] = {
    {"DefaultKept", [](TForm5 &, QLineEdit &) {}, 01000, "Адрес(oct): 1000"},
    {"Typed", [](TForm5 &, QLineEdit &f) { QTest::keyClicks(&f, "2000"); }, 02000, "Адрес(oct): 2000"},
    {"EmptiedGivesZero", [](TForm5 &, QLineEdit &f) { QTest::keyClick(&f, Qt::Key_Backspace); }, 0, "Адрес(oct): 0"},
    {"LargestAddress", [](TForm5 &, QLineEdit &f) { QTest::keyClicks(&f, "177777"); }, 0177777, "Адрес(oct): 177777"},
};

TEST_F(AddressDialogTest, TypedAddressIsWrittenIntoTheBkBinFile)
{
    const Bytes data = PatternBytes(6);
    WriteBytes(dir_.file("prog"), data);
    for (const WrittenAddressCase &c : kWrittenAddressCases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir_.file("prog.bin"));
        AnswerAddressRequest("1000", [&](TForm5 &dialog) {
            c.typing(dialog, *dialog.ui.Edit1);
            CloseDialog(dialog, Closing::Enter);
        });
        Process(dir_.file("prog"));
        EXPECT_EQ(LastProcessOutcome(), ProcessOutcome::Succeeded);
        EXPECT_EQ(ReadBytes(dir_.file("prog.bin")), BkBinImage(c.address, data));
        const auto lines = LogLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], c.addressLine);
    }
}

TEST_F(AddressDialogTest, AddressSettingOffersTheCurrentAddress)
{
    const Bytes data = PatternBytes(5);
    WriteBytes(dir_.file("game.bin"), BkBinImage(037000, data));
    mainWindow_->ui.RadioButton2->setChecked(true);
    AnswerAddressRequest("37000", [](TForm5 &dialog) {
        QTest::keyClicks(dialog.ui.Edit1, "400");
        CloseDialog(dialog, Closing::Enter);
    });
    Process(dir_.file("game.bin"));
    EXPECT_EQ(ReadBytes(dir_.file("game.bin")), BkBinImage(0400, data));
}

} // namespace
