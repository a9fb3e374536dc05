// The tree and table models over images built by the tests: Qt's model
// tester, the tree's shape, sorting, and flags and addresses as shown.
#include "andos.h"
#include "built_disks.h"
#include "directories_first_proxy.h"
#include "disk_table_model.h"
#include "disk_test_images.h"
#include "disk_tree_model.h"
#include "temp_dir.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <memory>

namespace {

using disk_window_test::NestedMkDos;

// The document is read from a file, so the image is first written to the folder as disk.img; a
// second call with the same folder replaces that file.
std::shared_ptr<const DiskDocument> DocumentOf(const TempDir &folder, const disk_window_test::Bytes &image)
{
    const std::string path = folder.file("disk.img");
    WriteBytes(path, Bytes(image.begin(), image.end()));
    return std::make_shared<const DiskDocument>(path);
}

// The tester reports through qWarning with "FAIL!"; every such line fails the test.
class ModelTesterFailures {
public:
    ModelTesterFailures() { previous_ = qInstallMessageHandler(&Record); }
    ~ModelTesterFailures() { qInstallMessageHandler(previous_); }
    // Qt's message handler is a plain function with no user pointer, so Record is static and so is
    // the list it fills. The list outlives each instance, and a test has to clear it before it
    // starts watching.
    static inline std::vector<std::string> failures;

private:
    // While a watch is alive, messages without "FAIL" are dropped: nothing is passed on to the
    // previous handler.
    static void Record(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (message.contains(QStringLiteral("FAIL")))
            failures.push_back(message.toStdString());
    }
    QtMessageHandler previous_;
};

// Rows are read in the model's own order, so a sorting proxy gives the names as sorted.
std::vector<std::string> NamesInRows(const QAbstractItemModel &model)
{
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.push_back(model.index(row, DiskTableModel::NameColumn).data().toString().toStdString());
    return names;
}

TEST(DiskModelsTest, ModelTesterPassesOverTreeTableAndSortedTableOnNestedDirectories)
{
    TempDir folder;
    const auto document = DocumentOf(folder, NestedMkDos());
    ModelTesterFailures::failures.clear();
    // Declared before the models and their testers, so it is destroyed after them and still
    // catches what they report while being taken down.
    ModelTesterFailures watch;
    DiskTreeModel tree;
    DiskTableModel table;
    DirectoriesFirstProxy sorted;
    sorted.setSourceModel(&table);
    // The Warning mode reports through qWarning, which ends in Record; the testers are attached to
    // empty models so that they see every later reset and insertion.
    QAbstractItemModelTester treeTester(&tree, QAbstractItemModelTester::FailureReportingMode::Warning);
    QAbstractItemModelTester tableTester(&table, QAbstractItemModelTester::FailureReportingMode::Warning);
    QAbstractItemModelTester sortedTester(&sorted, QAbstractItemModelTester::FailureReportingMode::Warning);

    tree.ShowDocument(document, QStringLiteral("disk.img"));
    // Every directory is shown in turn and sorted by each column both ways, so the testers see the
    // proxy rearrange an empty directory as well as filled ones.
    for (std::size_t node = 0; node < document->Tree().NodeCount(); ++node) {
        table.ShowDirectory(document, node);
        for (int column = 0; column < DiskTableModel::ColumnCount; ++column) {
            sorted.sort(column, Qt::AscendingOrder);
            sorted.sort(column, Qt::DescendingOrder);
        }
    }
    // A null document empties the models again, which puts that change under the testers too.
    table.ShowDirectory(nullptr, DiskTree::kTop);
    tree.ShowDocument(nullptr, {});
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(ModelTesterFailures::failures.empty()) << ModelTesterFailures::failures.front();
    EXPECT_EQ(document->Tree().NodeCount(), 4u); // the top, ИГРЫ, ИГРЫ/СТАРЫЕ, EMPTY
}

TEST(DiskModelsTest, TreeHoldsTheImageAndItsDirectoriesNested)
{
    TempDir folder;
    const auto document = DocumentOf(folder, NestedMkDos());
    DiskTreeModel tree;
    tree.ShowDocument(document, QStringLiteral("disk.img"));

    ASSERT_EQ(tree.rowCount(), 1);
    const QModelIndex top = tree.index(0, 0);
    EXPECT_EQ(top.data().toString(), QStringLiteral("disk.img"));
    // The rows keep the order in which NestedMkDos makes the folders; sorted by name, EMPTY would
    // come before ИГРЫ.
    ASSERT_EQ(tree.rowCount(top), 2);
    const QModelIndex games = tree.index(0, 0, top);
    EXPECT_EQ(games.data().toString(), QStringLiteral("ИГРЫ"));
    EXPECT_EQ(tree.index(1, 0, top).data().toString(), QStringLiteral("EMPTY"));
    ASSERT_EQ(tree.rowCount(games), 1);
    const QModelIndex old = tree.index(0, 0, games);
    EXPECT_EQ(old.data().toString(), QStringLiteral("СТАРЫЕ"));
    EXPECT_EQ(tree.rowCount(old), 0);
    EXPECT_EQ(tree.parent(old), games);
    // An index turned into a node and back must be the same index, or selecting a directory by its
    // node would land elsewhere.
    EXPECT_EQ(tree.IndexOfNode(tree.NodeOf(old)), old);
}

// The name becomes the test's suffix, and rows holds the expected names from top to bottom.
struct SortCase {
    const char *name;
    int column;
    Qt::SortOrder order;
    std::vector<std::string> rows;
};

class DiskTableSortTest : public testing::TestWithParam<SortCase> {};

TEST_P(DiskTableSortTest, DirectoriesStayFirstAndFilesFollowTheColumn)
{
    // ИГРЫ holds СТАРЫЕ/, ТЕТРИС (4210 bytes, 9 blocks, at 1000) and PACMAN (7400 bytes, 15 blocks, at 2000).
    TempDir folder;
    const auto document = DocumentOf(folder, NestedMkDos());
    DiskTableModel table;
    DirectoriesFirstProxy sorted;
    sorted.setSourceModel(&table);
    table.ShowDirectory(document, *document->Tree().NodeOfNames({"ИГРЫ"}));
    sorted.sort(GetParam().column, GetParam().order);
    EXPECT_EQ(NamesInRows(sorted), GetParam().rows);
}

// СТАРЫЕ leads in the descending cases too, since the order applies among files. PACMAN comes
// before ТЕТРИС by name because Latin letters precede Cyrillic ones, but after it by size (7400
// against 4210), address and blocks.
INSTANTIATE_TEST_SUITE_P(
    Columns, DiskTableSortTest,
    testing::Values(SortCase{"NameUp", DiskTableModel::NameColumn, Qt::AscendingOrder, {"СТАРЫЕ", "PACMAN", "ТЕТРИС"}},
                    SortCase{"NameDown", DiskTableModel::NameColumn, Qt::DescendingOrder, {"СТАРЫЕ", "ТЕТРИС", "PACMAN"}},
                    SortCase{"SizeUp", DiskTableModel::SizeColumn, Qt::AscendingOrder, {"СТАРЫЕ", "ТЕТРИС", "PACMAN"}},
                    SortCase{"SizeDown", DiskTableModel::SizeColumn, Qt::DescendingOrder, {"СТАРЫЕ", "PACMAN", "ТЕТРИС"}},
                    SortCase{"AddressUp", DiskTableModel::AddressColumn, Qt::AscendingOrder, {"СТАРЫЕ", "ТЕТРИС", "PACMAN"}},
                    SortCase{"AddressDown", DiskTableModel::AddressColumn, Qt::DescendingOrder, {"СТАРЫЕ", "PACMAN", "ТЕТРИС"}},
                    SortCase{"BlocksUp", DiskTableModel::BlocksColumn, Qt::AscendingOrder, {"СТАРЫЕ", "ТЕТРИС", "PACMAN"}},
                    SortCase{"BlocksDown", DiskTableModel::BlocksColumn, Qt::DescendingOrder, {"СТАРЫЕ", "PACMAN", "ТЕТРИС"}}),
    [](const testing::TestParamInfo<SortCase> &info) { return std::string(info.param.name); });

TEST(DiskTableModelTest, ShowsSizesBlocksOctalAddressesAndFlags)
{
    using disk_test::Fat12ImageBuilder;
    Fat12ImageBuilder builder;
    struct Row {
        const char *name;
        std::uint8_t attributes; // FAT: 1 read-only (protected), 2 hidden; blocks: 4 to a cluster
        std::uint16_t address;
        std::uint32_t size;
        const char *shownAddress;
        const char *shownFlags;
        const char *shownBlocks;
    };
    const Row rows[] = {
        {"PLAIN", 0x00, 01000, 100, "1000", "", "4"},
        {"LOCKED", 0x01, 0177777, 2048, "177777", "protected", "4"},
        {"SECRET", 0x02, 0, 2049, "0", "hidden", "8"},
        {"BOTH", 0x03, 0123456, 512, "123456", "protected, hidden", "4"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // FAT data clusters are numbered from 2, and each row has two set aside so that no chains
        // overlap: row 2 (SECRET) gets 6 and 7, row 3 starts at 8.
        const std::uint16_t first = static_cast<std::uint16_t>(2 + 2 * i);
        auto entry = Fat12ImageBuilder::File(rows[i].name, "", 0, rows[i].address,
                                             builder.Store(disk_test::Pattern(rows[i].size, static_cast<unsigned>(i)),
                                                           rows[i].size > Fat12ImageBuilder::kClusterBytes
                                                               ? std::vector<std::uint16_t>{first, static_cast<std::uint16_t>(first + 1)}
                                                               : std::vector<std::uint16_t>{first}),
                                             rows[i].size);
        entry.attributes = rows[i].attributes;
        builder.SetRootEntry(i, entry);
    }
    TempDir folder;
    const auto document = DocumentOf(folder, builder.Image());
    ASSERT_EQ(document->Catalogue().system, &disk::kAndosSystem);
    DiskTableModel table;
    table.ShowDirectory(document, DiskTree::kTop);
    // The loop below uses the table's row to index the array, so a different row count has to stop
    // the test here.
    ASSERT_EQ(table.rowCount(), static_cast<int>(std::size(rows)));
    for (int row = 0; row < table.rowCount(); ++row) {
        // The unsorted table keeps the order of the root entries, which were set by the same
        // index.
        const Row &expected = rows[row];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(table.index(row, DiskTableModel::NameColumn).data().toString(), QString::fromUtf8(expected.name));
        EXPECT_EQ(table.index(row, DiskTableModel::SizeColumn).data().toString(), QString::number(expected.size));
        // Addresses are shown in octal without a leading zero: 0177777 reads "177777", and 0 reads
        // "0" rather than an empty cell.
        EXPECT_EQ(table.index(row, DiskTableModel::AddressColumn).data().toString(), QString::fromUtf8(expected.shownAddress));
        EXPECT_EQ(table.index(row, DiskTableModel::BlocksColumn).data().toString(), QString::fromUtf8(expected.shownBlocks));
        EXPECT_EQ(table.index(row, DiskTableModel::FlagsColumn).data().toString(), QString::fromUtf8(expected.shownFlags));
    }
}

} // namespace
