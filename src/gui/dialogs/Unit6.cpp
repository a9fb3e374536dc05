#include "Unit6.h"

#include "Unit1.h"
#include "centring.h"
#include "text_fitting.h"

#include <QFont>
#include <QStyle>

TForm6 *Form6 = nullptr;

namespace {

// The widest row of the text, in characters.
constexpr int kAboutWidth = 48;

} // namespace

TForm6::TForm6()
{
    ui.setupUi(this);
    FixSizeAndPlace(422, 203);
    // The text is laid out for a narrow fixed-pitch face; where that face is
    // missing, any fixed-pitch face keeps the columns.
    QFont listFont = ui.ListBox1->font();
    listFont.setFamilies({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"),
                          QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    listFont.setStyleHint(QFont::TypeWriter);
    listFont.setFixedPitch(true);
    listFont.setPixelSize(16);
    ui.ListBox1->setFont(NarrowedToFit(listFont, QString(kAboutWidth, u'M'), AboutTextWidth()));
    connect(ui.Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
    FormCreate();
}

int TForm6::AboutTextWidth() const
{
    const QListWidget &list = *ui.ListBox1;
    const QStyle &style = *list.style();
    // The list's frame, a vertical scroll bar and the margins around each line's text.
    const int textMargin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    return list.width() - 2 * list.frameWidth() - style.pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list)
        - 2 * textMargin;
}

void TForm6::Button1Click()
{
    close();
}

void TForm6::FormCreate()
{
    for (const char *row : AboutLines)
        ui.ListBox1->addItem(QString::fromUtf8(row));
}

void TForm6::FormActivate()
{
    ui.ListBox1->setFocus(Qt::ActiveWindowFocusReason);
}

bool TForm6::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return FixedDialog::event(event);
}

void ShowAboutWindow()
{
    if (!Form6)
        Form6 = new TForm6;
    // Centring works on the outer frame, which is known once the native window exists.
    Form6->winId();
    CentreOverMainWindow(*Form6);
    Form6->exec();
    if (Form1)
        Form1->repaint();
}
