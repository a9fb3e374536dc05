#include "Unit5.h"

#include "Unit1.h"
#include "centring.h"
#include "text_fitting.h"

#include <QKeyEvent>

TForm5 *Form5 = nullptr;
QString AddressDefault;

namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kEnter = 13;
constexpr char16_t kEscape = 27;

// The character a key press types, or 0 for a key that types none. Only
// keys of characters (letters, digits, signs, and control characters typed
// with Ctrl), Enter, Backspace and Escape type one. Delete, Insert, Home, the
// arrows and the other editing keys type none and keep their usual effect,
// even where the window system attaches a character to them (X11 sends
// 0x7f with Delete). Tab moves the focus.
char16_t TypedCharacter(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kEnter;
    case Qt::Key_Backspace:
        return kBackspace;
    case Qt::Key_Escape:
        return kEscape;
    default:
        break;
    }
    // Qt numbers the keys that are not characters from Key_Escape upwards;
    // a key it has no code for still types the text it carries.
    const bool characterKey = event.key() < Qt::Key_Escape || event.key() == Qt::Key_unknown;
    if (!characterKey || event.text().isEmpty())
        return 0;
    return event.text().front().unicode();
}

} // namespace

TForm5::TForm5()
{
    ui.setupUi(this);
    FitLabelText(*ui.Label1);
    FixSizeAndPlace(517, 291);
    ui.Edit1->installEventFilter(this);
    connect(ui.Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
}

void TForm5::Button1Click()
{
    close();
}

void TForm5::FormActivate()
{
    // Coming back from another window, the focus returns to the control that had it.
    if (!focusWidget())
        ui.Edit1->setFocus(Qt::ActiveWindowFocusReason);
    ui.Edit1->setText(AddressDefault);
    ui.Edit1->selectAll();
}

void TForm5::Edit1KeyPress(char16_t &key)
{
    const bool octalDigit = key >= u'0' && key <= u'7';
    if (!octalDigit && key != kBackspace && key != kEnter)
        key = 0;
    if (key == kEnter)
        close();
}

void TForm5::FormPaint()
{
    CentreOverMainWindow(*this);
}

bool TForm5::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return FixedDialog::event(event);
}

bool TForm5::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ui.Edit1 || event->type() != QEvent::KeyPress)
        return FixedDialog::eventFilter(watched, event);
    char16_t key = TypedCharacter(*static_cast<QKeyEvent *>(event));
    if (key == 0)
        return false;
    Edit1KeyPress(key);
    // A discarded character never reaches the field; Enter has closed the dialog.
    return key == 0 || key == kEnter;
}

void TForm5::paintEvent(QPaintEvent *event)
{
    FixedDialog::paintEvent(event);
    FormPaint();
}

std::string AskAddress(const std::string &defaultText)
{
    AddressDefault = QString::fromStdString(defaultText);
    if (!Form5)
        Form5 = new TForm5;
    // Every request starts in the field, even after "Ввод" took the focus.
    Form5->ui.Edit1->setFocus();
    Form5->exec();
    if (Form1)
        Form1->repaint();
    return Form5->ui.Edit1->text().toStdString();
}
