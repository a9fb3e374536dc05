#include "application.h"
#include "error_box_recorder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ErrorBoxText, AppendsAFullStopOnlyAfterCharactersAboveIt)
{
    struct Case {
        const char *name;
        QString message;
        QString expected;
    };
    const Case cases[] = {
        {"empty message stays empty", "", ""},
        {"letter gets a full stop", "Disk full", "Disk full."},
        {"digit gets a full stop", "I/O error 32", "I/O error 32."},
        {"slash is above the full stop", "path/", "path/."},
        {"full stop itself is not doubled", "Already ended.", "Already ended."},
        {"comma is below the full stop", "list,", "list,"},
        {"exclamation mark is below it", "Stop!", "Stop!"},
        {"closing parenthesis is below it", "(code 5)", "(code 5)"},
        {"trailing blank is below it", "blank ", "blank "},
        {"cyrillic letter gets a full stop", QString::fromUtf8("Ошибка"), QString::fromUtf8("Ошибка.")},
        {"character beyond the basic plane gets one", QString::fromUtf8("note \U0001F4BE"),
         QString::fromUtf8("note \U0001F4BE.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorBoxText(c.message).toStdString(), c.expected.toStdString());
    }
}

TEST(ErrorBox, IsACriticalBoxCaptionedWithTheTitleWithOneOkButton)
{
    const auto box = MakeErrorBox(QStringLiteral("File not found."));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Tresmolvadin"));
    EXPECT_EQ(box->text(), QStringLiteral("File not found."));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
}

TEST(RunGuarded, ShowsWhatTheHandlerThrowsOnceAndLetsNothingOut)
{
    struct Case {
        const char *name;
        std::function<void()> handler;
        std::vector<QString> expectedTexts;
    };
    const Case cases[] = {
        {"standard exception", [] { throw std::runtime_error("Disk full"); }, {"Disk full."}},
        {"exception of another kind", [] { throw 42; }, {"Unknown error."}},
        {"handler that returns normally", [] {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ErrorBoxRecorder recorder;
        EXPECT_NO_THROW(RunGuarded(c.handler));
        std::vector<QString> texts;
        for (const auto &box : recorder.boxes) {
            EXPECT_EQ(box.caption, QStringLiteral("Tresmolvadin"));
            texts.push_back(box.text);
        }
        EXPECT_EQ(texts, c.expectedTexts);
    }
}

// An object whose event handler fails, unguarded.
class FailingReceiver : public QObject {
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("File access denied");
        return QObject::event(event);
    }
};

TEST(ApplicationObject, ShowsAnExceptionThatEscapesAnEventHandler)
{
    ErrorBoxRecorder recorder;
    FailingReceiver receiver;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&receiver, &event));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, QStringLiteral("File access denied."));
}

} // namespace
