#include "main_window_fixture.h"

#include "Unit2.h"
#include "centring.h"
#include "modal_driver.h"

void MainWindowTest::SetUp()
{
    mainWindow_ = std::make_unique<TForm1>();
    ASSERT_EQ(Form1, mainWindow_.get());
    mainWindow_->move(100, 50);
    mainWindow_->show();
    WaitUntilShown(*mainWindow_);
}

void MainWindowTest::TearDown()
{
    mainWindow_.reset();
}

std::vector<std::string> MainWindowTest::LogLines() const
{
    std::vector<std::string> lines;
    for (int row = 0; row < mainWindow_->ui.ListBox1->count(); ++row)
        lines.push_back(mainWindow_->ui.ListBox1->item(row)->text().toStdString());
    return lines;
}

void MainWindowTest::Process(const std::string &path)
{
    InputPath = path;
    ProcessFile();
}

QPoint CentredOverMainWindow(const QWidget &window)
{
    const QRect main = Form1->frameGeometry();
    const QRect own = window.frameGeometry();
    return {CentredStart(main.left(), main.width(), own.width()),
            CentredStart(main.top(), main.height(), own.height())};
}
