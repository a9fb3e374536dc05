// The Russian translation is built into the program and takes over the
// window's texts; other languages keep the English ones.
#include "disk_document.h"
#include "disk_window.h"
#include "disk_window_translation.h"
#include "microdos_images.h"
#include "reason_text.h"
#include "scripted_questions.h"
#include "temp_dir.h"

#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

struct TranslationCase {
    const char *name;
    QLocale::Language language;
    bool installed;
    const char *extractText;
    const char *windowTitle;
};

class DiskWindowTranslationTest : public testing::TestWithParam<TranslationCase> {};

TEST_P(DiskWindowTranslationTest, TheWindowSpeaksTheLocalesLanguage)
{
    const bool installed = InstallDiskWindowTranslation(*QCoreApplication::instance(), QLocale(GetParam().language));
    EXPECT_EQ(installed, GetParam().installed);
    {
        DiskWindow window(std::make_shared<ScriptedQuestions>());
        EXPECT_EQ(window.Ui().extractAction->text(), QString::fromUtf8(GetParam().extractText));
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(GetParam().windowTitle));
    }
    // Back to English for the other tests.
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>())
        if (QCoreApplication::removeTranslator(translator))
            delete translator;
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DiskWindowTranslationTest,
    testing::Values(TranslationCase{"Russian", QLocale::Russian, true, "&Извлечь...", "Tresmolvadin: диски"},
                    TranslationCase{"German", QLocale::German, false, "&Extract...", "Tresmolvadin Disk"}),
    [](const testing::TestParamInfo<TranslationCase> &info) { return std::string(info.param.name); });

// Every reason the core can give has Russian words, with the same places
// for its arguments; a pattern that is only its argument ("%1") has none to translate.
TEST(DiskWindowTranslationTest, EveryReasonHasRussianWordsWithTheSamePlaces)
{
    ASSERT_TRUE(InstallDiskWindowTranslation(*QCoreApplication::instance(), QLocale(QLocale::Russian)));
    const QRegularExpression place(QStringLiteral("%[1-9]"));
    for (const ReasonCode code : EveryReasonCode()) {
        const QString english = QString::fromUtf8(ReasonPattern(code));
        SCOPED_TRACE(english.toStdString());
        if (english.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}")))) {
            const QString russian = QCoreApplication::translate(kReasonContext, ReasonPattern(code));
            EXPECT_NE(russian, english) << "no Russian text";
            QStringList englishPlaces, russianPlaces;
            for (const auto &match : place.globalMatch(english))
                englishPlaces << match.captured();
            for (const auto &match : place.globalMatch(russian))
                russianPlaces << match.captured();
            englishPlaces.sort();
            russianPlaces.sort();
            EXPECT_EQ(russianPlaces, englishPlaces);
        }
    }
    // The arguments go in after the translation, an inner reason in its own words.
    EXPECT_EQ(ReasonText(BecauseOf(ReasonCode::StepNameInvalid, Because(ReasonCode::NameEmpty))),
              QCoreApplication::translate(kReasonContext, ReasonPattern(ReasonCode::StepNameInvalid))
                  .replace(QStringLiteral("%1"), QCoreApplication::translate(kReasonContext, "the name is empty")));
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>())
        if (QCoreApplication::removeTranslator(translator))
            delete translator;
}

// At the window's default width the Russian toolbar shows every action, none
// in the overflow menu.
TEST(DiskWindowTranslationFitTest, TheRussianToolbarShowsEveryActionAtTheDefaultWidth)
{
    ASSERT_TRUE(InstallDiskWindowTranslation(*QCoreApplication::instance(), QLocale(QLocale::Russian)));
    {
        DiskWindow window(std::make_shared<ScriptedQuestions>());
        window.resize(760, 480);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.Ui().checkAction->iconText(), QStringLiteral("Проверить"));
        for (QAction *action : window.Ui().toolBar->actions()) {
            if (action->isSeparator())
                continue;
            const QWidget *button = window.Ui().toolBar->widgetForAction(action);
            ASSERT_TRUE(button) << action->iconText().toStdString();
            EXPECT_TRUE(button->isVisible()) << action->iconText().toStdString() << " is in the overflow menu";
        }
    }
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>())
        if (QCoreApplication::removeTranslator(translator))
            delete translator;
}

TEST(DiskWindowTranslationCompletenessTest, EveryTextOfTheRussianFileIsTranslated)
{
    QFile ts(QStringLiteral(TRESMOLVADIN_DISK_TS));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ts.readAll());
    EXPECT_GT(text.count(QStringLiteral("<message")), 60);
    EXPECT_FALSE(text.contains(QStringLiteral("type=\"unfinished\""))) << "untranslated texts in the .ts file";
}

// A disk's problems come from the core as reasons: the Russian window lists
// them in Russian, with the entry's path and the names in them as they are.
TEST(DiskWindowTranslationTest, TheProblemsPanelShowsTheDisksProblemsInRussian)
{
    ASSERT_TRUE(InstallDiskWindowTranslation(*QCoreApplication::instance(), QLocale(QLocale::Russian)));
    TempDir folder;
    const std::string imagePath = folder.file("disk.img");
    // TWO starts in the second block of ONE.
    disk_test::MicroDosImageBuilder builder(true);
    builder.AddFile("ONE", 0, 01000, disk_test::Pattern(1024, 1));
    builder.AddRecord(0, 0, disk_test::BkName("TWO", 14), disk_test::MicroDosImageBuilder::kFirstFileBlock + 1, 1,
                      01000, 512);
    const std::vector<std::uint8_t> image = builder.Finish();
    WriteBytes(imagePath, Bytes(image.begin(), image.end()));
    {
        DiskWindow window(std::make_shared<ScriptedQuestions>());
        window.OpenImage(QString::fromStdString(imagePath));
        QStringList listed;
        for (int row = 0; row < window.ProblemsList()->count(); ++row)
            listed << window.ProblemsList()->item(row)->text();
        EXPECT_TRUE(listed.contains(QStringLiteral("TWO: занимает те же блоки, что и ONE")))
            << listed.join(QLatin1Char('\n')).toStdString();
        // No English words, only the entries' names.
        const QRegularExpression english(QStringLiteral("\\b(?!ONE\\b|TWO\\b)[A-Za-z]{2,}"));
        for (const QString &line : listed)
            EXPECT_FALSE(english.match(line).hasMatch()) << line.toStdString();
    }
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>())
        if (QCoreApplication::removeTranslator(translator))
            delete translator;
}

// An image that cannot be opened at all is refused in Russian too.
TEST(DiskWindowTranslationTest, AnImageThatCannotBeOpenedIsRefusedInRussian)
{
    ASSERT_TRUE(InstallDiskWindowTranslation(*QCoreApplication::instance(), QLocale(QLocale::Russian)));
    TempDir folder;
    const struct {
        const char *name;
        Bytes bytes;
        const char *reason;
    } rows[] = {
        {"odd size", Bytes(100, 0), "не образ диска: 100 байт — не целое число секторов по 512 байт"},
        {"no system", Bytes(disk::kImageSize800, 0), "на образе не найдена дисковая система"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = folder.file(row.name);
        WriteBytes(path, row.bytes);
        try {
            DiskDocument document(path);
            ADD_FAILURE() << "opened";
        } catch (const std::exception &error) {
            EXPECT_EQ(ErrorText(error), QString::fromUtf8(row.reason));
        }
    }
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>())
        if (QCoreApplication::removeTranslator(translator))
            delete translator;
}

} // namespace
