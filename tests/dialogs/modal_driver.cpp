#include "modal_driver.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kPollMilliseconds = 10;
constexpr int kGiveUpAfterPolls = 500;

void Poll(std::shared_ptr<std::function<void(QWidget &)>> answer, QWidget *before, int pollsLeft)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == before || !modal->isVisible()) {
        if (pollsLeft == 0) {
            ADD_FAILURE() << "no modal window came up";
            return;
        }
        QTimer::singleShot(kPollMilliseconds, [=] { Poll(answer, before, pollsLeft - 1); });
        return;
    }
    WaitUntilShown(*modal);
    (*answer)(*modal);
    if (modal->isVisible()) {
        ADD_FAILURE() << "the answer left " << modal->objectName().toStdString() << " open";
        modal->close();
    }
}

} // namespace

void WhenModalShown(std::function<void(QWidget &window)> answer)
{
    auto shared = std::make_shared<std::function<void(QWidget &)>>(std::move(answer));
    QWidget *before = QApplication::activeModalWidget();
    QTimer::singleShot(0, [=] { Poll(shared, before, kGiveUpAfterPolls); });
}

void WaitUntilShown(QWidget &window)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
}
