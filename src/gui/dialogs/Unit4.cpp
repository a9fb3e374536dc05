#include "Unit4.h"

#include "centring.h"
#include "text_fitting.h"

TForm4 *Form4 = nullptr;
bool OverwriteRefused = false;

TForm4::TForm4()
{
    ui.setupUi(this);
    FitLabelText(*ui.Label1);
    FixSizeAndPlace(490, 253);
    connect(ui.Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(ui.Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
}

void TForm4::Button1Click()
{
    OverwriteRefused = false;
    close();
}

void TForm4::Button2Click()
{
    OverwriteRefused = true;
    close();
}

void TForm4::FormPaint()
{
    CentreOverMainWindow(*this);
}

void TForm4::paintEvent(QPaintEvent *event)
{
    FixedDialog::paintEvent(event);
    FormPaint();
}

bool ShowOverwriteQuestion()
{
    // Only "Да" clears this: the window manager's close or any other way out
    // leaves the question refused.
    OverwriteRefused = true;
    if (!Form4)
        Form4 = new TForm4;
    Form4->exec();
    return OverwriteRefused;
}
