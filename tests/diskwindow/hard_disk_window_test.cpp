// The disk window on a hard-disk image the test builds: its logical disks
// are the tree's top level, each with number, system, size and a lock when
// protected; a change goes into the logical disk it names, and one into a
// protected logical disk is refused with the reason.
#include "disk_document.h"
#include "disk_tree_model.h"
#include "hard_disk_images.h"
#include "image_change.h"
#include "reason_text.h"
#include "temp_dir.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <memory>

namespace {

class HardDiskWindow : public testing::Test {
protected:
    HardDiskWindow() : path_(folder_.file("drive.hdi"))
    {
        const disk_test::Bytes bytes = disk_test::BuildHardDisk(disk_test::SampleHardDiskSpec());
        WriteBytes(path_, Bytes(bytes.begin(), bytes.end()));
    }
    TempDir folder_;
    std::string path_;
};

TEST_F(HardDiskWindow, LogicalDisksAreTheTreesTopLevel)
{
    const auto document = std::make_shared<const DiskDocument>(path_);
    ASSERT_TRUE(document->HardDisk());
    DiskTreeModel tree;
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    tree.ShowDocument(document, QStringLiteral("drive.hdi"));
    const QModelIndex root = tree.index(0, 0);
    ASSERT_EQ(tree.rowCount(root), 3);
    const QString lock = QStringLiteral("\U0001F512");
    const struct {
        const char *label;
        bool locked;
    } kRows[] = {{"0: MK-DOS, 800 KB", false}, {"1: ANDOS", true}, {"2: ANDOS", false}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QString label = tree.index(row, 0, root).data().toString();
        EXPECT_TRUE(label.startsWith(QString::fromUtf8(kRows[row].label))) << label.toStdString();
        EXPECT_EQ(label.endsWith(lock), kRows[row].locked) << label.toStdString();
        EXPECT_EQ(label.contains(QStringLiteral("cut short")), row == 2) << label.toStdString();
        EXPECT_EQ(document->LogicalDiskOfNode(tree.NodeOf(tree.index(row, 0, root))), std::size_t(row));
    }
    const DiskTree::Node &first = document->Tree().At(tree.NodeOf(tree.index(0, 0, root)));
    ASSERT_EQ(first.entries.size(), 1u);
    EXPECT_EQ(document->Catalogue().entries[first.entries[0]].path, "0/ALPHA");
    EXPECT_EQ(document->ReadOnly(), ReadOnlyReason::None);
}

TEST_F(HardDiskWindow, ChangesGoIntoTheLogicalDiskTheyName)
{
    const DiskDocument document(path_);
    const disk::EditStep add{disk::EditStepKind::Add, "0", {"NEW", 01000, {1, 2, 3}}, false};
    const ImageChange written = ChangeImage(document, {add});
    EXPECT_EQ(written.verdict, ImageChange::Verdict::Written) << ReasonText(disk::EditFailure(written.result)).toStdString();
    const DiskDocument reread(path_);
    const auto &entries = reread.Catalogue().entries;
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const disk::DiskEntry &entry) { return entry.path == "0/NEW"; }));

    const Bytes before = ReadBytes(path_);
    const struct {
        const char *directory;
        const char *reason;
    } kRefused[] = {{"1", "logical disk 1 is write-protected"}, {"2", "logical disk 2 is cut short"},
                    {"", "no logical disk at the top of the image"}};
    for (const auto &row : kRefused) {
        SCOPED_TRACE(row.directory);
        disk::EditStep step = add;
        step.path = row.directory;
        const ImageChange refused = ChangeImage(reread, {step});
        EXPECT_EQ(refused.verdict, ImageChange::Verdict::NotWritten);
        EXPECT_TRUE(ReasonText(disk::EditFailure(refused.result)).contains(QString::fromUtf8(row.reason)))
            << ReasonText(disk::EditFailure(refused.result)).toStdString();
    }
    EXPECT_EQ(ReadBytes(path_), before);
}

} // namespace
