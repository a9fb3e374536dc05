// Rows dragged out of the table: the MIME data holds file URLs, and the
// files hold the programs as BK-BIN files (or raw, with the option off).
#include "andos.h"
#include "built_disks.h"
#include "disk_window.h"
#include "drop_events.h"
#include "scripted_questions.h"
#include "temp_dir.h"

#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using disk_window_test::NestedMkDos;

struct DragCase {
    const char *name;
    bool bkBinHeader;
    std::vector<std::string> fileNames;
};

class DragOutTest : public testing::TestWithParam<DragCase> {};

TEST_P(DragOutTest, MimeDataHoldsUrlsOfTheExtractedFiles)
{
    TempDir folder;
    const std::string imagePath = folder.file("disk.img");
    const auto image = NestedMkDos();
    WriteBytes(imagePath, Bytes(image.begin(), image.end()));
    DiskWindow window(std::make_shared<ScriptedQuestions>());
    window.OpenImage(QString::fromStdString(imagePath));
    window.ShowDirectory(*window.Document()->Tree().NodeOfNames({"ИГРЫ"}));
    window.Ui().bkBinHeaderAction->setChecked(GetParam().bkBinHeader);

    // The rows of ТЕТРИС and PACMAN, every column, as a view hands them to the model.
    QAbstractItemModel *model = window.Table()->model();
    QModelIndexList dragged;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(DiskTableModel::IsDirectoryRole).toBool())
            continue;
        for (int column = 0; column < model->columnCount(); ++column)
            dragged << model->index(row, column);
    }
    ASSERT_EQ(model->supportedDragActions(), Qt::CopyAction);
    std::unique_ptr<QMimeData> data(model->mimeData(dragged));
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->hasUrls());
    const QList<QUrl> urls = data->urls();
    ASSERT_EQ(urls.size(), 2);

    const disk::DiskCatalogue &catalogue = window.Document()->Catalogue();
    const std::vector<std::string> paths = {"ИГРЫ/ТЕТРИС", "ИГРЫ/PACMAN"};
    const std::uint16_t addresses[] = {01000, 02000};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto entry = std::find_if(catalogue.entries.begin(), catalogue.entries.end(),
                                        [&](const disk::DiskEntry &e) { return e.path == paths[i]; });
        ASSERT_NE(entry, catalogue.entries.end());
        const auto data = disk::ReadFileData(window.Document()->Image(), *entry);
        const Bytes program(data.begin(), data.end());
        const auto url = std::find_if(urls.begin(), urls.end(), [&](const QUrl &u) {
            return QFileInfo(u.toLocalFile()).fileName() == QString::fromStdString(GetParam().fileNames[i]);
        });
        ASSERT_NE(url, urls.end()) << GetParam().fileNames[i];
        ASSERT_TRUE(url->isLocalFile());
        EXPECT_EQ(ReadBytes(url->toLocalFile().toStdString()),
                  GetParam().bkBinHeader ? BkBinImage(addresses[i], program) : program);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DragOutTest,
                         testing::Values(DragCase{"BkBin", true, {"ТЕТРИС.bin", "PACMAN.bin"}},
                                         DragCase{"Raw", false, {"ТЕТРИС", "PACMAN"}}),
                         [](const testing::TestParamInfo<DragCase> &info) { return std::string(info.param.name); });

TEST(DragOutOptionTest, TheBkBinOptionIsOnAtFirstAndRemembered)
{
    QSettings().remove(QStringLiteral("extract/bkBinHeader"));
    {
        DiskWindow window(std::make_shared<ScriptedQuestions>());
        EXPECT_TRUE(window.WithBkBinHeader());
        window.Ui().bkBinHeaderAction->setChecked(false);
    }
    {
        DiskWindow window(std::make_shared<ScriptedQuestions>());
        EXPECT_FALSE(window.WithBkBinHeader());
        window.Ui().bkBinHeaderAction->setChecked(true);
    }
    DiskWindow window(std::make_shared<ScriptedQuestions>());
    EXPECT_TRUE(window.WithBkBinHeader());
}

// The whole row of the entry named, as a view hands a dragged row to its model.
QModelIndexList RowOf(DiskWindow &window, const QString &name)
{
    QAbstractItemModel *model = window.Table()->model();
    QModelIndexList row;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, 0).data().toString() != name)
            continue;
        for (int column = 0; column < model->columnCount(); ++column)
            row << model->index(r, column);
    }
    return row;
}

// Two images open in two windows of the program: a row dragged from either
// table and dropped on the other's lands there as the same program.
TEST(DragBetweenWindowsTest, RowsOfOneImagesWindowAreCopiedIntoTheOthersBothWays)
{
    TempDir folder;
    const std::string mkdosPath = folder.file("mkdos.img");
    const std::string andosPath = folder.file("andos.img");
    const Bytes lander = PatternBytes(900, 6);
    const auto andos = disk_window_test::BuildDisk(
        &disk::kAndosSystem,
        {disk_window_test::AddStep("", "LANDER", 0100000, std::vector<std::uint8_t>(lander.begin(), lander.end()))});
    WriteBytes(mkdosPath, NestedMkDos());
    WriteBytes(andosPath, Bytes(andos.begin(), andos.end()));
    auto questions = std::make_shared<ScriptedQuestions>();
    DiskWindow mkdos(questions);
    DiskWindow andosWindow(questions);
    mkdos.OpenImage(QString::fromStdString(mkdosPath));
    andosWindow.OpenImage(QString::fromStdString(andosPath));
    ASSERT_TRUE(mkdos.Document() && andosWindow.Document());
    mkdos.Ui().bkBinHeaderAction->setChecked(true); // files dragged out carry their addresses
    andosWindow.Ui().bkBinHeaderAction->setChecked(true);
    // A drop from the other window is taken; the window's own rows are not dropped back.
    EXPECT_FALSE(andosWindow.FromThisWindow(mkdos.Table()));
    EXPECT_FALSE(andosWindow.FromThisWindow(nullptr));
    EXPECT_TRUE(andosWindow.FromThisWindow(andosWindow.Table()));

    mkdos.ShowDirectory(*mkdos.Document()->Tree().NodeOfNames({"ИГРЫ"}));
    std::unique_ptr<QMimeData> tetris(mkdos.Table()->model()->mimeData(RowOf(mkdos, QStringLiteral("ТЕТРИС"))));
    ASSERT_TRUE(tetris);
    EXPECT_TRUE(DragAndDrop(*andosWindow.Table()->viewport(), *tetris).dropAccepted);
    QTRY_VERIFY(disk_window_test::ReadImageFile(andosPath).Has("ТЕТРИС"));

    std::unique_ptr<QMimeData> landerData(andosWindow.Table()->model()->mimeData(RowOf(andosWindow, QStringLiteral("LANDER"))));
    ASSERT_TRUE(landerData);
    EXPECT_TRUE(DragAndDrop(*mkdos.Table()->viewport(), *landerData).dropAccepted);
    QTRY_VERIFY(disk_window_test::ReadImageFile(mkdosPath).Has("ИГРЫ/LANDER"));

    const auto mkdosBack = disk_window_test::ReadImageFile(mkdosPath);
    const auto andosBack = disk_window_test::ReadImageFile(andosPath);
    EXPECT_TRUE(mkdosBack.problems.empty() && andosBack.problems.empty());
    EXPECT_EQ(andosBack.Entry("ТЕТРИС").address, 01000);
    EXPECT_EQ(andosBack.Data("ТЕТРИС"), mkdosBack.Data("ИГРЫ/ТЕТРИС"));
    EXPECT_EQ(mkdosBack.Entry("ИГРЫ/LANDER").address, 0100000);
    EXPECT_EQ(mkdosBack.Data("ИГРЫ/LANDER"), lander);
    EXPECT_TRUE(questions->addressAsked.empty()); // BK-BIN files bring their addresses
}

} // namespace
