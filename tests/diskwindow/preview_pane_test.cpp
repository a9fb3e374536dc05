// The disk window's preview pane on the offscreen platform: F3 shows it,
// the current file is rendered on a worker and shown as its kind, and every
// view of the choice is there.
#include "built_disks.h"
#include "disk_window.h"
#include "mkdos.h"
#include "preview_pane.h"
#include "scripted_questions.h"
#include "temp_dir.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using disk_window_test::AddStep;
using disk_window_test::BuildDisk;

std::vector<std::uint8_t> Words(std::initializer_list<std::uint16_t> words)
{
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t word : words) {
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return bytes;
}

class PreviewPaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string text = "HELLO\nWORLD\n";
        const auto image = BuildDisk(&disk::kMkDosSystem,
                                     {AddStep("", "CODE", 01000, Words({012700, 0100, 0104016, 000207})),
                                      AddStep("", "PICTURE", 040000, std::vector<std::uint8_t>(4096, 0xFF)),
                                      AddStep("", "NOTE.TXT", 01000, {text.begin(), text.end()})});
        WriteBytes(imagePath, Bytes(image.begin(), image.end()));
        window.OpenImage(QString::fromStdString(imagePath));
        ASSERT_NE(window.Document(), nullptr);
    }
    void MakeCurrent(const QString &name)
    {
        const QAbstractItemModel *model = window.Table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == name)
                window.Table()->setCurrentIndex(model->index(row, 0));
    }
    // Waits for the worker's rendering to reach the pane.
    void WaitForRendering()
    {
        // Until then the note says the file is being read ("Reading NAME…").
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window.Preview()->Note().endsWith(QChar(0x2026)); }, 10000));
    }

    TempDir folder;
    const std::string imagePath = folder.file("disk.img");
    DiskWindow window{std::make_shared<ScriptedQuestions>()};
};

} // namespace

TEST_F(PreviewPaneTest, F3ShowsTheCurrentFileAsItsKind)
{
    MakeCurrent(QStringLiteral("CODE"));
    ASSERT_EQ(window.PreviewAction()->shortcut(), QKeySequence(Qt::Key_F3));
    window.PreviewAction()->trigger();
    WaitForRendering();
    EXPECT_TRUE(window.Preview()->ShownText().startsWith(QStringLiteral("001000: 012700 000100        MOV     #100,R0")))
        << window.Preview()->ShownText().toStdString();
    EXPECT_TRUE(window.Preview()->Note().startsWith(QStringLiteral("Code: ")));

    // The pane follows the selection while it is shown.
    MakeCurrent(QStringLiteral("NOTE.TXT"));
    WaitForRendering();
    EXPECT_EQ(window.Preview()->ShownText(), QStringLiteral("HELLO\nWORLD\n"));

    MakeCurrent(QStringLiteral("PICTURE"));
    WaitForRendering();
    const QImage picture = window.Preview()->ShownPicture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(512, 256));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white)); // 0xFF: every dot lit
    EXPECT_EQ(picture.pixelColor(0, 255), QColor(Qt::black)); // past the data

    window.PreviewAction()->trigger(); // F3 again hides it
    EXPECT_FALSE(window.PreviewAction()->isChecked());
}

TEST_F(PreviewPaneTest, EveryViewOfTheChoiceAndOnlyTheLatestRequestShows)
{
    MakeCurrent(QStringLiteral("NOTE.TXT"));
    window.PreviewAction()->trigger();
    WaitForRendering();
    // Two requests in a row: the first one's result, whenever it comes, is dropped.
    window.Preview()->ChooseView(PreviewPane::Code);
    window.Preview()->ChooseView(PreviewPane::Hex);
    WaitForRendering();
    EXPECT_TRUE(window.Preview()->ShownText().startsWith(QStringLiteral("001000  48 45 4C 4C 4F 0A")))
        << window.Preview()->ShownText().toStdString();
    QTest::qWait(50); // time for a stale result to arrive, were it not dropped
    EXPECT_TRUE(window.Preview()->ShownText().startsWith(QStringLiteral("001000  48")));

    window.Preview()->ChooseView(PreviewPane::Basic);
    WaitForRendering();
    EXPECT_TRUE(window.Preview()->Note().startsWith(QStringLiteral("no BASIC program")));
}

TEST(PreviewPaneAlone, ALargerFileIsShownByItsFirst64Kilobytes)
{
    PreviewPane pane;
    pane.ChooseView(PreviewPane::Hex);
    pane.ShowFile(QStringLiteral("BIG"), std::vector<std::uint8_t>(70000, 0xAB), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane.Note().endsWith(QChar(0x2026)); }, 10000));
    EXPECT_TRUE(pane.Note().endsWith(QStringLiteral("(the first 65536 bytes)"))) << pane.Note().toStdString();
    EXPECT_EQ(pane.ShownText().count(QLatin1Char('\n')), 65536 / 16);
}
