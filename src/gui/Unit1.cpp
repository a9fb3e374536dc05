#include "Unit1.h"

#include "ui_Form1.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Form1)
{
    ui->setupUi(this);
}

TForm1::~TForm1()
{
    delete ui;
}
