// The disk window on the offscreen platform: opening, navigating, adding,
// deleting, new folders, extraction and drops on images built by the tests;
// after each change the image file is read back with the core's reader and check.
#include "andos.h"
#include "built_disks.h"
#include "disk/microdos.h"
#include "disk_check.h"
#include "disk_window.h"
#include "disk_window_startup.h"
#include "drop_events.h"
#include "error_box_recorder.h"
#include "load_address_dialog.h"
#include "microdos_images.h"
#include "mkdos.h"
#include "scripted_questions.h"
#include "temp_dir.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

using disk_window_test::AddStep;
using disk_window_test::BuildDisk;
using disk_window_test::NestedMkDos;
using disk_window_test::ReadImageFile;

// Copies the core's byte vector into the Bytes that the file helpers and comparisons here use.
Bytes AsBytes(const std::vector<std::uint8_t> &bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

// Gives each test its own folder, scripted answers, error recorder and window. The order of the
// members matters: imagePath is made from folder, and window takes questions, so both must exist
// first. In reverse order the window is destroyed before the folder, the answers and the recorder.
class DiskWindowTest : public testing::Test {
protected:
    // Writes the image over disk.img and opens it, so a second call in a test swaps the window's
    // image. The ASSERT leaves just this helper on failure; the calling test goes on.
    void Open(const std::vector<std::uint8_t> &image)
    {
        WriteBytes(imagePath, AsBytes(image));
        window.OpenImage(QString::fromStdString(imagePath));
        ASSERT_NE(window.Document(), nullptr);
    }
    // The names run from the top down, one for each level: {"ИГРЫ", "СТАРЫЕ"} is ИГРЫ/СТАРЫЕ.
    void Enter(const std::vector<std::string> &names)
    {
        const auto node = window.Document()->Tree().NodeOfNames(names);
        ASSERT_TRUE(node);
        window.ShowDirectory(*node);
    }
    // Searches the model the view shows, so the row is the one on screen after sorting. A missing
    // name fails the test and gives an invalid index.
    QModelIndex RowNamed(const QString &name) const
    {
        const QAbstractItemModel *model = window.Table()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == name)
                return model->index(row, 0);
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return {};
    }
    // Each row is added to the selection without clearing it, so what was selected before has to
    // be cleared first. The names can come in any order.
    void Select(const QStringList &names)
    {
        window.Table()->clearSelection();
        for (const QString &name : names)
            window.Table()->selectionModel()->select(RowNamed(name),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The list is empty at the top of the disk.
    std::vector<std::string> CurrentNames() const
    {
        return window.Document()->Tree().At(window.CurrentDirectory()).names;
    }
    void ExpectClean(const disk_window_test::ReadBack &back)
    {
        // The message is built only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(back.problems.empty()) << back.problems.front();
    }

    TempDir folder;
    const std::string imagePath = folder.file("disk.img");
    // Shared with the window: a test sets the answers here before it acts and reads here what was
    // asked, with no dialog waiting for a user.
    std::shared_ptr<ScriptedQuestions> questions = std::make_shared<ScriptedQuestions>();
    ErrorBoxRecorder errors;
    DiskWindow window{questions};
};

TEST_F(DiskWindowTest, OpensAtTheTopWithTitleStatusAndTree)
{
    Open(NestedMkDos());
    const disk::DiskCatalogue &catalogue = window.Document()->Catalogue();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("disk.img \u2014 Tresmolvadin Disk"));
    // The numbers come from the catalogue, so the test holds when the layout of the disk changes.
    // Free bytes are the free blocks times 512, widened before the product, and both are grouped
    // as the locale has it.
    EXPECT_EQ(window.StatusText(), QStringLiteral("%1 | Free: %2 blocks, %3 bytes | Free catalogue entries: %4")
                                       .arg(QString::fromStdString(catalogue.systemName))
                                       .arg(QLocale().toString(catalogue.freeBlocks))
                                       .arg(QLocale().toString(static_cast<qulonglong>(catalogue.freeBlocks) * 512))
                                       .arg(*catalogue.freeEntries));
    // A literal is checked as well, since the text above takes the system's name from the
    // catalogue itself.
    EXPECT_TRUE(window.StatusText().startsWith(QStringLiteral("MK-DOS")));
    EXPECT_TRUE(CurrentNames().empty());
    EXPECT_EQ(window.Table()->model()->rowCount(), 4); // EMPTY/, ИГРЫ/, README.TXT, SYSTEM
    EXPECT_TRUE(window.Ui().addFilesAction->isEnabled());
    EXPECT_TRUE(errors.boxes.empty());
}

// One reason for an image to be read-only, with whether the problems panel should list anything
// for it. The image is a function, so it is built when the test runs.
struct ReadOnlyCase {
    const char *name;
    std::vector<std::uint8_t> (*image)();
    bool problemsListed;
    bool fileReadOnly = false; // the image file is made read-only (mode 444) before it is opened
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const ReadOnlyCase &c, std::ostream *out) { *out << c.name; }

class DiskWindowReadOnlyTest : public DiskWindowTest, public testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(DiskWindowReadOnlyTest, TitleSaysReadOnlyAndTheWriteActionsSayWhy)
{
    // Open writes the file and opens it in one go, which leaves no moment to change the mode
    // between; here the file is written, made read-only and then opened.
    if (GetParam().fileReadOnly) {
        WriteBytes(imagePath, AsBytes(GetParam().image()));
        std::filesystem::permissions(imagePath, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
        window.OpenImage(QString::fromStdString(imagePath));
        ASSERT_NE(window.Document(), nullptr);
    } else {
        Open(GetParam().image());
    }
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("disk.img (read-only) \u2014")))
        << window.windowTitle().toStdString();
    // A disabled action must still say why it is disabled, and its status tip is where the reason
    // is.
    for (QAction *action : {window.Ui().addFilesAction, window.Ui().newFolderAction, window.Ui().deleteAction}) {
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        EXPECT_FALSE(action->statusTip().isEmpty());
    }
    // Extraction reads the image and does not write it, so it stays available.
    EXPECT_TRUE(window.Ui().extractAction->isEnabled());
    EXPECT_EQ(window.StatusWarning(), window.Ui().addFilesAction->statusTip());
    const QListWidget *problems = window.ProblemsList();
    // An image without problems still has one line, "No problems found.", so the count alone does
    // not tell whether any are listed.
    const bool listed = problems->count() > 0 && problems->item(0)->text() != QStringLiteral("No problems found.");
    EXPECT_EQ(listed, GetParam().problemsListed);
    // Problems that keep the image from being written are shown without asking.
    EXPECT_EQ(!window.ProblemsDock()->isHidden(), GetParam().problemsListed);

    // A file dropped onto the table of such an image is refused with the reason.
    const Bytes before = ReadBytes(imagePath);
    WriteBytes(folder.file("GAME.bin"), BkBinImage(01000, PatternBytes(10, 1)));
    // The drop itself is accepted; the refusal comes afterwards as an error box, so the next line
    // runs the event loop until the box is there.
    EXPECT_TRUE(DropFiles(*window.Table()->viewport(), {folder.file("GAME.bin")}).dropAccepted);
    QTRY_COMPARE(errors.boxes.size(), 1u);
    EXPECT_EQ(errors.boxes[0].text, ErrorBoxText(QString::fromStdString(imagePath) + QStringLiteral(": ") +
                                                 window.Ui().addFilesAction->statusTip()));
    // The refused drop must not have touched the file.
    EXPECT_EQ(ReadBytes(imagePath), before);
}

// A sound image of a system the window reads but does not write, so it must open read-only with no
// problem listed.
std::vector<std::uint8_t> PlainMicroDos()
{
    disk_test::MicroDosImageBuilder builder(false);
    builder.AddFile("GAME", 0, 01000, disk_test::Pattern(600, 1));
    return builder.Finish();
}

// ONE is the first file and takes two blocks (1024 bytes of 512 each). The record for TWO is added
// by hand with the same first block and the same two blocks, so both files claim them and the
// check reports it.
std::vector<std::uint8_t> MkDosWithSharedBlocks()
{
    disk_test::MicroDosImageBuilder builder(true);
    const std::size_t first = builder.AddFile("ONE", 0, 01000, disk_test::Pattern(1024, 1));
    builder.AddRecord(0, 0, disk_test::BkName("TWO", 14), disk_test::MicroDosImageBuilder::kFirstFileBlock, 2, 01000,
                      1024);
    (void)first;
    return builder.Finish();
}

// The warning has three forms that must agree: the full text, the label's text cut to fit, and the
// label's tooltip, which keeps the full text.
TEST_F(DiskWindowTest, TheStatusWarningFitsTheBarAndGoesWithItsImage)
{
    Open(MkDosWithSharedBlocks());
    window.resize(760, 400); // the window's default width
    window.show();
    // The label has its real width only after the window has been laid out and shown, and the cut
    // depends on that width.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto *label = window.findChild<QLabel *>(QStringLiteral("warningLabel"));
    ASSERT_TRUE(label);
    EXPECT_FALSE(window.StatusWarning().isEmpty());
    EXPECT_EQ(label->toolTip(), window.StatusWarning());
    // Cut to the room left beside the system and space, with "..." at the cut.
    EXPECT_FALSE(label->text().isEmpty());
    // Measured with the label's own font, the text drawn must not be wider than the label.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_TRUE(label->text() == window.StatusWarning() || label->text().endsWith(QChar(0x2026)))
        << label->text().toStdString();
    EXPECT_EQ(window.width(), 760) << "the warning widened the window";

    // Opening an image without a warning must clear all three, or the old image's reason would
    // stand beside the new image.
    Open(NestedMkDos());
    EXPECT_TRUE(window.StatusWarning().isEmpty());
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_TRUE(label->toolTip().isEmpty());
}

// The content is sound and writable, so in its case the file's mode is the one reason for being
// read-only.
std::vector<std::uint8_t> WritableMkDos()
{
    const Bytes bytes = NestedMkDos();
    return {bytes.begin(), bytes.end()};
}

INSTANTIATE_TEST_SUITE_P(Images, DiskWindowReadOnlyTest,
                         testing::Values(ReadOnlyCase{"SystemOnlyRead", &PlainMicroDos, false},
                                         ReadOnlyCase{"CheckFindsProblems", &MkDosWithSharedBlocks, true},
                                         ReadOnlyCase{"FileReadOnly", &WritableMkDos, false, true}),
                         [](const testing::TestParamInfo<ReadOnlyCase> &info) { return std::string(info.param.name); });

// The first click may sort either way; what counts is that the rows agree with the arrow shown and
// that the second click turns them round, with directories above files both times.
TEST_F(DiskWindowTest, ClickingAColumnsHeaderSortsByItAndAgainTheOtherWay)
{
    Open(NestedMkDos()); // EMPTY/, ИГРЫ/, README.TXT (700 bytes), SYSTEM (1,024 bytes)
    // The clicks are aimed by the header's geometry, so the window has to be shown and laid out
    // first.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QHeaderView *header = window.Table()->horizontalHeader();
    // Its labels are not bold, and it is as high as Qt's own header.
    QHeaderView qtHeader(Qt::Horizontal);
    // The plain header gets the same model and so the same labels; any difference in height then
    // comes from the window's own styling.
    qtHeader.setModel(window.Table()->model());
    EXPECT_EQ(header->sizeHint().height(), qtHeader.sizeHint().height());

    // Clicks the middle of the size column, away from the edges where a press would resize it. A
    // section starting at 120 and 80 wide is clicked at 160; the position is read anew for each
    // click.
    const auto clickSize = [&] {
        const int size = DiskTableModel::SizeColumn;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(size) + header->sectionSize(size) / 2, header->height() / 2));
    };
    const auto rowOf = [&](const char *name) { return RowNamed(QString::fromUtf8(name)).row(); };
    clickSize();
    ASSERT_EQ(header->sortIndicatorSection(), DiskTableModel::SizeColumn);
    // The direction is taken from the indicator. README.TXT has 700 bytes and SYSTEM 1024, so
    // README.TXT stands above exactly when the order is ascending.
    const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
    EXPECT_EQ(rowOf("README.TXT") < rowOf("SYSTEM"), ascending);
    // The lower of the two directories must be above the upper of the two files, that is rows 0
    // and 1 against 2 and 3.
    EXPECT_LT(std::max(rowOf("EMPTY"), rowOf("ИГРЫ")), std::min(rowOf("README.TXT"), rowOf("SYSTEM")));
    clickSize();
    EXPECT_EQ(rowOf("README.TXT") < rowOf("SYSTEM"), !ascending);
    EXPECT_LT(std::max(rowOf("EMPTY"), rowOf("ИГРЫ")), std::min(rowOf("README.TXT"), rowOf("SYSTEM")));
}

// Going down and up by keys must keep the table, the tree and the current row in step.
TEST_F(DiskWindowTest, EnterOpensADirectoryAndBackspaceGoesUpToIt)
{
    Open(NestedMkDos());
    window.show();
    // Keyboard focus takes effect in an active window, so the window is activated before the table
    // gets the focus.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Table()->setFocus();
    window.Table()->setCurrentIndex(RowNamed(QStringLiteral("ИГРЫ")));
    QTest::keyClick(window.Table(), Qt::Key_Return);
    EXPECT_EQ(CurrentNames(), std::vector<std::string>{"ИГРЫ"});
    window.Table()->setCurrentIndex(RowNamed(QStringLiteral("СТАРЫЕ")));
    // Key_Enter is the keypad's key and Key_Return the main one; both must open a directory.
    QTest::keyClick(window.Table(), Qt::Key_Enter);
    EXPECT_EQ(CurrentNames(), (std::vector<std::string>{"ИГРЫ", "СТАРЫЕ"}));
    EXPECT_EQ(window.Tree()->currentIndex().data().toString(), QStringLiteral("СТАРЫЕ"));

    QTest::keyClick(window.Table(), Qt::Key_Backspace);
    EXPECT_EQ(CurrentNames(), std::vector<std::string>{"ИГРЫ"});
    // Going up makes the directory just left the current row, so Enter would lead straight back
    // into it.
    EXPECT_EQ(window.Table()->currentIndex().data().toString(), QStringLiteral("СТАРЫЕ"));
    QTest::keyClick(window.Table(), Qt::Key_Backspace);
    EXPECT_TRUE(CurrentNames().empty());
    QTest::keyClick(window.Table(), Qt::Key_Backspace); // the top stays
    EXPECT_TRUE(CurrentNames().empty());
    // A file is not a directory: Enter on it goes nowhere.
    window.Table()->setCurrentIndex(RowNamed(QStringLiteral("README.TXT")));
    QTest::keyClick(window.Table(), Qt::Key_Return);
    EXPECT_TRUE(CurrentNames().empty());
}

// One way of answering the address questions. The answers in typed are used in turn, and an empty
// list keeps the suggested address; questions is how many times the window should ask.
struct AddCase {
    const char *name;
    bool sameForTheRest;
    std::deque<std::optional<std::uint16_t>> typed;
    std::uint16_t firstAddress;
    std::uint16_t secondAddress;
    std::size_t questions;
};

void PrintTo(const AddCase &c, std::ostream *out) { *out << c.name; }

class DiskWindowAddTest : public DiskWindowTest, public testing::WithParamInterface<AddCase> {};

// Adds one file with a BK binary header and two plain ones to a directory. The header supplies the
// address of the first, so the questions concern the other two.
TEST_P(DiskWindowAddTest, BkBinFilesBringTheirAddressPlainFilesAreAsked)
{
    Open(NestedMkDos());
    Enter({"ИГРЫ"});
    const Bytes program = PatternBytes(300, 7);
    WriteBytes(folder.file("LANDER.bin"), BkBinImage(0100000, program));
    WriteBytes(folder.file("МУЗЫКА"), PatternBytes(900, 8));
    WriteBytes(folder.file("DATA.DAT"), PatternBytes(50, 9));
    // The answers have to be in place before AddFiles, which asks during the call.
    questions->addresses = GetParam().typed;
    questions->sameAddressForTheRest = GetParam().sameForTheRest;

    window.AddFiles({QString::fromStdString(folder.file("LANDER.bin")), QString::fromUtf8(folder.file("МУЗЫКА")),
                     QString::fromStdString(folder.file("DATA.DAT"))});

    EXPECT_TRUE(errors.boxes.empty()) << errors.boxes.front().text.toStdString();
    EXPECT_EQ(questions->addressAsked.size(), GetParam().questions);
    // LANDER.bin comes first in the list but has its address in its header, so the first question
    // is about the second file.
    EXPECT_EQ(questions->addressAsked.front(), QStringLiteral("МУЗЫКА")); // the question names its file
    EXPECT_EQ(questions->forTheRestAsked.front(), 1); // after the first plain file, one more is left
    const auto back = ReadImageFile(imagePath);
    ExpectClean(back);
    // The .bin ending goes with the header, so the disk's name is LANDER, while DATA.DAT keeps its
    // ending. The data must equal the program without the header.
    EXPECT_EQ(back.Entry("ИГРЫ/LANDER").address, 0100000);
    EXPECT_EQ(back.Data("ИГРЫ/LANDER"), std::vector<std::uint8_t>(program.begin(), program.end()));
    EXPECT_EQ(back.Entry("ИГРЫ/МУЗЫКА").address, GetParam().firstAddress);
    EXPECT_EQ(back.Entry("ИГРЫ/DATA.DAT").address, GetParam().secondAddress);
    EXPECT_EQ(AsBytes(back.Data("ИГРЫ/МУЗЫКА")), ReadBytes(folder.file("МУЗЫКА")));
    // The table shows the image as it is now, still in the same directory.
    EXPECT_EQ(CurrentNames(), std::vector<std::string>{"ИГРЫ"});
    EXPECT_TRUE(RowNamed(QStringLiteral("МУЗЫКА")).isValid());
}

// All addresses are octal. One answer for the rest means one question for two files; otherwise
// each plain file is asked about, and with nothing typed both get the suggested 01000.
INSTANTIATE_TEST_SUITE_P(Answers, DiskWindowAddTest,
                         testing::Values(AddCase{"OneAnswerForAll", true, {01234}, 01234, 01234, 1},
                                         AddCase{"AnAnswerEach", false, {01234, 0500}, 01234, 0500, 2},
                                         AddCase{"SuggestionKept", false, {}, 01000, 01000, 2}),
                         [](const testing::TestParamInfo<AddCase> &info) { return std::string(info.param.name); });

// The questions come before the image is written, so a cancel at the second file also gives up the
// first, whose address was already answered.
TEST_F(DiskWindowTest, CancellingAnAddressQuestionGivesUpTheWholeAddition)
{
    Open(NestedMkDos());
    const Bytes before = ReadBytes(imagePath);
    WriteBytes(folder.file("FIRST"), PatternBytes(10, 1));
    WriteBytes(folder.file("SECOND"), PatternBytes(10, 2));
    // An empty optional stands for the user cancelling the question.
    questions->addresses = {0700, std::nullopt};
    RunGuarded([&] {
        window.AddFiles({QString::fromStdString(folder.file("FIRST")), QString::fromStdString(folder.file("SECOND"))});
    });
    EXPECT_EQ(questions->addressAsked, (std::vector<QString>{QStringLiteral("FIRST"), QStringLiteral("SECOND")}));
    EXPECT_TRUE(errors.boxes.empty());
    EXPECT_EQ(ReadBytes(imagePath), before);
    // A cancel is the user's own choice, so it is told in the status bar and not in an error box.
    EXPECT_TRUE(window.statusBar()->currentMessage().contains(QStringLiteral("cancelled")));
}

TEST(LoadAddressDialogTest, NamesTheFileTakesOnlyWholeOctalAddressesAndEscCancels)
{
    LoadAddressDialog dialog(QStringLiteral("МУЗЫКА"), 01000);
    EXPECT_TRUE(dialog.Form().fileLabel->text().contains(QStringLiteral("\"МУЗЫКА\"")));
    EXPECT_EQ(dialog.Form().addressEdit->text(), QStringLiteral("1000"));
    QPushButton *ok = dialog.Form().buttons->button(QDialogButtonBox::Ok);
    // An address has 16 bits: octal 177777 is 65535 and fits, 200000 is 65536 and does not. The
    // digit 9 and the letter x are not octal, and an empty field is no address. The last text must
    // be usable, since Address() is read from it next.
    for (const auto &[text, usable] : std::vector<std::pair<QString, bool>>{
             {QStringLiteral("177777"), true}, {QStringLiteral("200000"), false}, {QStringLiteral("12x9"), false},
             {QString(), false}, {QStringLiteral("1234"), true}}) {
        dialog.Form().addressEdit->setText(text);
        EXPECT_EQ(ok->isEnabled(), usable) << text.toStdString();
    }
    EXPECT_EQ(dialog.Address(), std::optional<std::uint16_t>(01234));
    // exec() blocks in its own event loop, so the key press is queued beforehand and arrives once
    // that loop runs.
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(dialog.Form().addressEdit, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

// Six files of 60000 bytes take 118 blocks each, 708 together. HUGE needs 98 blocks for its 50000
// bytes, more than the smaller disk has left.
TEST_F(DiskWindowTest, AnAddRefusedForSpaceLeavesTheImageByteForByte)
{
    std::vector<disk::EditStep> fill;
    for (int i = 0; i < 6; ++i)
        fill.push_back(AddStep("", "FILL" + std::to_string(i), 01000, std::vector<std::uint8_t>(60000, 0x55)));
    Open(BuildDisk(&disk::kMkDosSystem, fill, disk::kImageSize400));
    const Bytes before = ReadBytes(imagePath);
    WriteBytes(folder.file("HUGE.bin"), BkBinImage(01000, PatternBytes(50000, 3)));

    RunGuarded([&] { window.AddFiles({QString::fromStdString(folder.file("HUGE.bin"))}); });

    ASSERT_EQ(errors.boxes.size(), 1u);
    EXPECT_TRUE(errors.boxes[0].text.contains(QStringLiteral("not enough free space"))) << errors.boxes[0].text.toStdString();
    EXPECT_TRUE(errors.boxes[0].text.startsWith(QString::fromStdString(imagePath)));
    EXPECT_EQ(ReadBytes(imagePath), before);
    // Capitals sort before small letters, so HUGE.bin comes first. A third name would be a
    // temporary file of the writer.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"HUGE.bin", "disk.img"})); // nothing left beside it
}

// Checks the new folder in three places: the image file, the window's tree and the table's row.
TEST_F(DiskWindowTest, NewFolderAppearsInTheTreeAndOnTheDisk)
{
    Open(NestedMkDos());
    Enter({"ИГРЫ"});
    // The folder is made in the directory being shown, here ИГРЫ.
    window.MakeFolder(QStringLiteral("НОВАЯ"));
    EXPECT_TRUE(errors.boxes.empty()) << errors.boxes.front().text.toStdString();
    const auto back = ReadImageFile(imagePath);
    ExpectClean(back);
    // The slash shows that the entry is a directory, not a file of that name.
    EXPECT_TRUE(back.Has("ИГРЫ/НОВАЯ/"));
    EXPECT_TRUE(window.Document()->Tree().NodeOfNames({"ИГРЫ", "НОВАЯ"}));
    EXPECT_TRUE(RowNamed(QStringLiteral("НОВАЯ")).data(DiskTableModel::IsDirectoryRole).toBool());
    // The new folder is the table's current, selected row, not the first one.
    EXPECT_EQ(window.Table()->currentIndex().data().toString(), QStringLiteral("НОВАЯ"));
    EXPECT_TRUE(window.Table()->selectionModel()->isRowSelected(window.Table()->currentIndex().row(), {}));
}

// A temporary file a stopped writer left, newer than the image, is kept for
// the user to compare; the change is made and the window says where it lies.
TEST_F(DiskWindowTest, AChangeNamesANewerFileAStoppedWriterLeftBesideTheImage)
{
    Open(NestedMkDos());
    const std::string stray = folder.file(".disk.img.4194000.1.tmp"); // a process id no process holds
    WriteBytes(stray, PatternBytes(100, 7));
    // Files written one after the other can get the same time, so the stray file is set an hour
    // ahead to be plainly newer.
    std::filesystem::last_write_time(stray, std::filesystem::last_write_time(imagePath) + std::chrono::hours(1));

    RunGuarded([&] { window.MakeFolder(QStringLiteral("НОВАЯ")); });

    // The box is a notice here, not a refusal: the folder must be on the disk all the same, and
    // the stray file must keep its content.
    ASSERT_EQ(errors.boxes.size(), 1u);
    EXPECT_TRUE(errors.boxes[0].text.contains(QDir::toNativeSeparators(QString::fromStdString(stray)) +
                                              QStringLiteral(" was left by a run that was stopped and is newer than the image")))
        << errors.boxes[0].text.toStdString();
    EXPECT_TRUE(ReadImageFile(imagePath).Has("НОВАЯ/"));
    EXPECT_EQ(ReadBytes(stray), PatternBytes(100, 7));
}

TEST_F(DiskWindowTest, AnEmptyWindowSaysHowToBeginAndHelpHasTheAboutBox)
{
    EXPECT_TRUE(window.StatusWarning().contains(QStringLiteral("Ctrl+O"))) << window.StatusWarning().toStdString();
    // The about text goes through the scripted questions, so the test can read it and no box
    // blocks the run.
    window.Ui().aboutAction->trigger();
    ASSERT_EQ(questions->aboutShown.size(), 1u);
    EXPECT_TRUE(questions->aboutShown[0].startsWith(QStringLiteral("tresmolvadin-disk (Tresmolvadin) ")));
    EXPECT_TRUE(questions->aboutShown[0].contains(QStringLiteral("License MIT")));
    Open(NestedMkDos());
    EXPECT_TRUE(window.StatusWarning().isEmpty()) << "the hint goes once an image is open";
}

TEST_F(DiskWindowTest, RenameAndPropertiesChangeTheEntryAndKeepItSelected)
{
    Open(NestedMkDos());
    EXPECT_EQ(window.Ui().renameAction->shortcut(), QKeySequence(Qt::Key_F2));
    Select({QStringLiteral("README.TXT")});
    questions->newName = QStringLiteral("ЧИТАЙ.ТХТ");
    window.Ui().renameAction->trigger();
    // The steps below work on the renamed entry, so the test stops here if the rename failed.
    ASSERT_TRUE(errors.boxes.empty()) << errors.boxes.front().text.toStdString();
    EXPECT_EQ(questions->renameAsked, std::vector<QString>{QStringLiteral("README.TXT")});
    // The renamed entry is still selected after the image is read again, so the properties action
    // below needs no new Select.
    EXPECT_EQ(window.Table()->currentIndex().data().toString(), QStringLiteral("ЧИТАЙ.ТХТ"));

    // The dialog shows what MK-DOS keeps of a file: an address and a protected flag, no hidden flag.
    questions->properties = [](const EntryProperties &shown) {
        // Starting from what was shown keeps the values that are not changed here.
        EntryProperties changed = shown;
        changed.address = 02000;
        changed.isProtected = true;
        return std::optional<EntryProperties>(changed);
    };
    window.Ui().propertiesAction->trigger();
    ASSERT_TRUE(errors.boxes.empty()) << errors.boxes.front().text.toStdString();
    ASSERT_EQ(questions->propertiesAsked.size(), 1u);
    const EntryProperties &shown = questions->propertiesAsked[0];
    // The dialog must have been given the address as it was before the change.
    EXPECT_EQ(shown.address, std::optional<std::uint16_t>(01000));
    EXPECT_TRUE(shown.protectedKept);
    EXPECT_FALSE(shown.hiddenKept);
    const auto back = ReadImageFile(imagePath);
    ExpectClean(back);
    // The old name has to be gone, or the rename would have made a second entry.
    EXPECT_FALSE(back.Has("README.TXT"));
    EXPECT_EQ(back.Entry("ЧИТАЙ.ТХТ").address, std::optional<std::uint16_t>(02000));
    EXPECT_TRUE(back.Entry("ЧИТАЙ.ТХТ").isProtected);

    // A name taken by another entry is refused with the reason, and nothing is written.
    const Bytes before = ReadBytes(imagePath);
    // SYSTEM is in the same directory as the renamed file, so the name is taken.
    questions->newName = QStringLiteral("SYSTEM");
    window.Ui().renameAction->trigger();
    ASSERT_EQ(errors.boxes.size(), 1u);
    EXPECT_TRUE(errors.boxes[0].text.contains(QStringLiteral("another file of that name is in the directory")))
        << errors.boxes[0].text.toStdString();
    EXPECT_EQ(ReadBytes(imagePath), before);
}

// Three files are given and one can be read: it gets a window, and the other two are listed as
// failures in the order given.
TEST(DiskWindowStartupTest, ImagesThatCannotBeReadGetNoWindowAndAreNamedTogether)
{
    TempDir folder;
    const std::string good = folder.file("good.img");
    WriteBytes(good, NestedMkDos());
    WriteBytes(folder.file("bad.img"), PatternBytes(1000, 1));
    const auto questions = std::make_shared<ScriptedQuestions>();
    // Builds what the startup code expects: paths and their pending readings side by side, so
    // reading i belongs to path i.
    const auto start = [&](const std::vector<std::string> &names) {
        std::vector<QString> paths;
        std::vector<std::future<std::shared_ptr<DiskDocument>>> readings;
        for (const std::string &name : names) {
            paths.push_back(QString::fromStdString(folder.file(name)));
            // A deferred reading runs on the thread that asks for its result, when it asks, so the
            // test starts no threads.
            readings.push_back(std::async(std::launch::deferred, ReadImageDocument, paths.back()));
        }
        // Futures cannot be copied, so the readings are moved.
        return OpenStartupWindows(paths, std::move(readings), questions);
    };
    const StartupWindows mixed = start({"bad.img", "good.img", "missing.img"});
    ASSERT_EQ(mixed.windows.size(), 1u);
    ASSERT_NE(mixed.windows[0]->Document(), nullptr);
    EXPECT_EQ(mixed.windows[0]->Document()->Path(), good);
    ASSERT_EQ(mixed.failures.size(), 2);
    EXPECT_TRUE(mixed.failures[0].startsWith(QString::fromStdString(folder.file("bad.img")) + QStringLiteral(": not a disk image")))
        << mixed.failures[0].toStdString();
    EXPECT_TRUE(mixed.failures[1].startsWith(QString::fromStdString(folder.file("missing.img")) + QStringLiteral(": ")));
    // With nothing readable, one empty window to open another image from.
    const StartupWindows none = start({"bad.img"});
    ASSERT_EQ(none.windows.size(), 1u);
    EXPECT_EQ(none.windows[0]->Document(), nullptr);
    EXPECT_EQ(none.failures.size(), 1);
}

TEST(EntryPropertiesDialogTest, TakesOnlyWholeOctalAddressesAndShowsOnlyTheFlagsKept)
{
    // GAME keeps a protected flag, which is set, but no hidden flag, so the hidden box has to be
    // disabled.
    EntryPropertiesDialog dialog({QStringLiteral("GAME"), false, 01000, true, false, true, false});
    EXPECT_EQ(dialog.Form().addressEdit->text(), QStringLiteral("1000"));
    EXPECT_TRUE(dialog.Form().protectedBox->isChecked());
    EXPECT_FALSE(dialog.Form().hiddenBox->isEnabled());
    QPushButton *ok = dialog.Form().buttons->button(QDialogButtonBox::Ok);
    // The same limits as for a load address: 177777 is the largest, and 18 fails because 8 is not
    // an octal digit. The last text, 0, is a real address and must not be taken for none.
    for (const auto &[text, usable] : std::vector<std::pair<QString, bool>>{
             {QStringLiteral("177777"), true}, {QStringLiteral("200000"), false}, {QStringLiteral("18"), false},
             {QString(), false}, {QStringLiteral("0"), true}}) {
        dialog.Form().addressEdit->setText(text);
        EXPECT_EQ(ok->isEnabled(), usable) << text.toStdString();
    }
    EXPECT_EQ(dialog.Properties().address, std::optional<std::uint16_t>(0));
    // A directory without an address or flags leaves nothing to edit, so these fields are
    // disabled.
    EntryPropertiesDialog directory({QStringLiteral("DIR"), true, std::nullopt, false, false, false, false});
    EXPECT_FALSE(directory.Form().addressEdit->isEnabled());
    EXPECT_FALSE(directory.Form().protectedBox->isEnabled());
}

// The same deletion is tried twice, first refused at the question and then confirmed.
TEST_F(DiskWindowTest, DeleteAsksThenRemovesFilesAndDirectoriesWithWhatTheyHold)
{
    Open(NestedMkDos());
    Enter({"ИГРЫ"});
    Select({QStringLiteral("PACMAN"), QStringLiteral("СТАРЫЕ")});
    questions->confirmDelete = false;
    const Bytes before = ReadBytes(imagePath);
    window.DeleteSelected();
    ASSERT_EQ(questions->deleteAsked.size(), 1u);
    EXPECT_EQ(questions->deleteAsked[0], (QStringList{QStringLiteral("PACMAN"), QStringLiteral("СТАРЫЕ")}));
    EXPECT_EQ(ReadBytes(imagePath), before);

    questions->confirmDelete = true;
    // The rows are not selected again: refusing the question must have kept the selection.
    window.DeleteSelected();
    EXPECT_TRUE(errors.boxes.empty()) << errors.boxes.front().text.toStdString();
    const auto back = ReadImageFile(imagePath);
    ExpectClean(back);
    std::vector<std::string> paths = back.paths;
    // Sorted so that the order of the catalogue does not matter; Latin names come before Cyrillic
    // ones. XONIX must be gone with its directory СТАРЫЕ.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"EMPTY/", "README.TXT", "SYSTEM", "ИГРЫ/", "ИГРЫ/ТЕТРИС"}));
    // ТЕТРИС is left, and the window still shows ИГРЫ.
    EXPECT_EQ(window.Table()->model()->rowCount(), 1);
}

// A folder holding protected files goes whole or not at all: the question
// says how many it holds, and cancelling leaves the image byte for byte.
TEST_F(DiskWindowTest, DeletingAFolderWithProtectedFilesIsAllOrNothing)
{
    disk_test::MicroDosImageBuilder builder;
    // USER is directory 1 in the top directory 0. Three files are put into directory 1, two of
    // them protected, and TOP lies outside at 0.
    builder.AddDirectory("USER", 1, 0);
    builder.AddFile("P1", 1, 01000, PatternBytes(600, 1), disk::microdos::kStatusProtected);
    builder.AddFile("F", 1, 01000, PatternBytes(600, 2));
    builder.AddFile("P2", 1, 01000, PatternBytes(600, 3), disk::microdos::kStatusProtected);
    builder.AddFile("TOP", 0, 01000, PatternBytes(600, 4));
    Open(builder.Finish());
    Select({QStringLiteral("USER")});
    const Bytes before = ReadBytes(imagePath);
    questions->deleteProtectedToo = false;
    window.DeleteSelected();
    ASSERT_EQ(questions->protectedAsked.size(), 1u);
    // The count is of the protected files, 2 of the 3 that USER holds.
    EXPECT_EQ(questions->protectedAsked[0], QStringList{QStringLiteral("USER holds 2 protected files")});
    EXPECT_EQ(ReadBytes(imagePath), before);
    EXPECT_TRUE(errors.boxes.empty());

    questions->deleteProtectedToo = true;
    Select({QStringLiteral("USER")});
    window.DeleteSelected();
    EXPECT_TRUE(errors.boxes.empty()) << errors.boxes.front().text.toStdString();
    const auto back = ReadImageFile(imagePath);
    ExpectClean(back);
    // The unprotected F goes too, and TOP outside the folder stays.
    EXPECT_EQ(back.paths, std::vector<std::string>{"TOP"});
}

// The two forms of an extracted file and the names expected for them: the ending .bin is added
// with the header and left out without it.
struct ExtractCase {
    const char *name;
    bool bkBinHeader;
    const char *tetrisFile;
    const char *xonixFile;
};

void PrintTo(const ExtractCase &c, std::ostream *out) { *out << c.name; }

class DiskWindowExtractTest : public DiskWindowTest, public testing::WithParamInterface<ExtractCase> {};

// The files are compared with what the core reads from the image, with the header and load address
// 01000 put in front where the option asks for it.
TEST_P(DiskWindowExtractTest, SelectedFilesAndDirectoriesLandBelowTheFolder)
{
    Open(NestedMkDos());
    Enter({"ИГРЫ"});
    window.Ui().bkBinHeaderAction->setChecked(GetParam().bkBinHeader);
    Select({QStringLiteral("ТЕТРИС"), QStringLiteral("СТАРЫЕ")});
    // A folder of its own, so that its entries are exactly what was extracted.
    TempDir out;
    window.ExtractSelectedTo(QString::fromStdString(out.path().string()));
    EXPECT_TRUE(errors.boxes.empty()) << errors.boxes.front().text.toStdString();

    const auto back = ReadImageFile(imagePath);
    const auto tetris = back.Data("ИГРЫ/ТЕТРИС");
    const auto xonix = back.Data("ИГРЫ/СТАРЫЕ/XONIX");
    const Bytes tetrisBytes = GetParam().bkBinHeader ? BkBinImage(01000, AsBytes(tetris)) : AsBytes(tetris);
    const Bytes xonixBytes = GetParam().bkBinHeader ? BkBinImage(01000, AsBytes(xonix)) : AsBytes(xonix);
    // Paths start from the directory shown, so there is no ИГРЫ above these two. С sorts before Т,
    // which puts СТАРЫЕ first.
    EXPECT_EQ(out.entries(), (std::vector<std::string>{"СТАРЫЕ", GetParam().tetrisFile}));
    EXPECT_EQ(ReadBytes(out.file(GetParam().tetrisFile)), tetrisBytes);
    EXPECT_EQ(ReadBytes((out.path() / "СТАРЫЕ" / GetParam().xonixFile).string()), xonixBytes);
}

INSTANTIATE_TEST_SUITE_P(Forms, DiskWindowExtractTest,
                         testing::Values(ExtractCase{"BkBin", true, "ТЕТРИС.bin", "XONIX.bin"},
                                         ExtractCase{"Raw", false, "ТЕТРИС", "XONIX"}),
                         [](const testing::TestParamInfo<ExtractCase> &info) { return std::string(info.param.name); });

// The answers given in turn, how many questions they should lead to, and which of the three files
// should then hold the disk's data.
struct InTheWayCase {
    const char *name;
    std::deque<ExistingFileAnswer> answers;
    std::size_t questions;
    bool tetrisReplaced;
    bool xonixReplaced;
    bool pacmanWritten; // the file nothing stood in the way of
};

void PrintTo(const InTheWayCase &c, std::ostream *out) { *out << c.name; }

class DiskWindowInTheWayTest : public DiskWindowTest, public testing::WithParamInterface<InTheWayCase> {};

// ТЕТРИС and СТАРЫЕ/XONIX are in the folder already, PACMAN is not; each
// file in the way is asked about, in the catalogue's order, before anything is written.
TEST_P(DiskWindowInTheWayTest, EachFileInTheWayIsAskedAbout)
{
    Open(NestedMkDos());
    Enter({"ИГРЫ"});
    window.Ui().bkBinHeaderAction->setChecked(false);
    Select({QStringLiteral("ТЕТРИС"), QStringLiteral("PACMAN"), QStringLiteral("СТАРЫЕ")});
    TempDir out;
    // These 20 bytes differ from both files on the disk, so it can be told afterwards which file
    // was replaced.
    const Bytes mine = PatternBytes(20, 4);
    WriteBytes(out.file("ТЕТРИС"), mine);
    std::filesystem::create_directory(out.path() / "СТАРЫЕ");
    const std::string xonix = (out.path() / "СТАРЫЕ" / "XONIX").string();
    WriteBytes(xonix, mine);
    questions->existingAnswers = GetParam().answers;

    RunGuarded([&] { window.ExtractSelectedTo(QString::fromStdString(out.path().string())); });

    EXPECT_TRUE(errors.boxes.empty()) << errors.boxes.front().text.toStdString();
    ASSERT_EQ(questions->existingAsked.size(), GetParam().questions);
    // The number is how many more files in the way follow: XONIX after ТЕТРИС, so 1, and none
    // after XONIX. PACMAN is not in the way and is not counted.
    EXPECT_EQ(questions->existingAsked[0], std::make_pair(QString::fromStdString(out.file("ТЕТРИС")), 1));
    if (GetParam().questions > 1) {
        EXPECT_EQ(questions->existingAsked[1], std::make_pair(QString::fromStdString(xonix), 0));
    }
    const auto back = ReadImageFile(imagePath);
    // A file that was not replaced must still hold the user's own bytes.
    EXPECT_EQ(ReadBytes(out.file("ТЕТРИС")), GetParam().tetrisReplaced ? AsBytes(back.Data("ИГРЫ/ТЕТРИС")) : mine);
    EXPECT_EQ(ReadBytes(xonix), GetParam().xonixReplaced ? AsBytes(back.Data("ИГРЫ/СТАРЫЕ/XONIX")) : mine);
    EXPECT_EQ(std::filesystem::exists(out.file("PACMAN")), GetParam().pacmanWritten);
}

using Answer = ExistingFileAnswer;
// ReplaceAll settles both files with one question. In CancelAtTheSecond, ТЕТРИС was already
// answered with Replace and still stays as it was, because nothing is written until the questions
// are over.
INSTANTIATE_TEST_SUITE_P(
    Answers, DiskWindowInTheWayTest,
    testing::Values(InTheWayCase{"SkipBoth", {Answer::Skip, Answer::Skip}, 2, false, false, true},
                    InTheWayCase{"ReplaceOneSkipOne", {Answer::Replace, Answer::Skip}, 2, true, false, true},
                    InTheWayCase{"SkipOneReplaceOne", {Answer::Skip, Answer::Replace}, 2, false, true, true},
                    InTheWayCase{"ReplaceAll", {Answer::ReplaceAll}, 1, true, true, true},
                    InTheWayCase{"CancelWritesNothing", {Answer::Cancel}, 1, false, false, false},
                    InTheWayCase{"CancelAtTheSecond", {Answer::Replace, Answer::Cancel}, 2, false, false, false}),
    [](const testing::TestParamInfo<InTheWayCase> &info) { return std::string(info.param.name); });

TEST_F(DiskWindowTest, AFileCutByTheImagesEndIsNotExtractedAndTheRestIs)
{
    disk_test::MicroDosImageBuilder builder(true);
    builder.AddFile("FIRST", 0, 01000, disk_test::Pattern(600, 1));
    // FIRST takes two blocks for its 600 bytes, and FILLER fills the rest up to block 1598, so
    // that LAST gets the last two blocks of the disk.
    builder.AddFile("FILLER", 0, 01000, Bytes((1598 - disk_test::MicroDosImageBuilder::kFirstFileBlock - 2) * 512, 1));
    builder.AddFile("LAST", 0, 01000, disk_test::Pattern(1024, 3)); // blocks 1598-1599
    std::vector<std::uint8_t> image = builder.Finish();
    // Block 1598 starts at byte 818176, so this length leaves 792 bytes of LAST's 1024, as the
    // message must say.
    image.resize(818968);
    Open(image);
    window.Ui().bkBinHeaderAction->setChecked(false);
    Select({QStringLiteral("FIRST"), QStringLiteral("LAST")});
    TempDir out;

    RunGuarded([&] { window.ExtractSelectedTo(QString::fromStdString(out.path().string())); });

    ASSERT_EQ(errors.boxes.size(), 1u);
    EXPECT_TRUE(errors.boxes[0].text.contains(QStringLiteral("LAST: cut by the image's end: 792 of its 1024 bytes are there")))
        << errors.boxes[0].text.toStdString();
    // The cut file must leave nothing behind, not even a part, while the whole one is extracted.
    EXPECT_EQ(out.entries(), std::vector<std::string>{"FIRST"});
    EXPECT_EQ(ReadBytes(out.file("FIRST")), disk_test::Pattern(600, 1));
}

// Both files are refused for different reasons, and one box has to name the two with their
// reasons.
TEST_F(DiskWindowTest, FilesToAddThatAreMissingOrFoldersAreRefusedWithTheReason)
{
    Open(NestedMkDos());
    const Bytes before = ReadBytes(imagePath);
    std::filesystem::create_directory(folder.file("GAMES"));

    RunGuarded([&] {
        window.AddFiles({QString::fromStdString(folder.file("MISSING")), QString::fromStdString(folder.file("GAMES"))});
    });

    ASSERT_EQ(errors.boxes.size(), 1u);
    const QString text = errors.boxes[0].text;
    EXPECT_TRUE(text.contains(QString::fromStdString(folder.file("MISSING")) + QStringLiteral(": No such file or directory")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(folder.file("GAMES")) + QStringLiteral(": is a directory")))
        << text.toStdString();
    EXPECT_EQ(ReadBytes(imagePath), before);
}

// The window holds an image read earlier; writing its change now would destroy the other program's
// work.
TEST_F(DiskWindowTest, AnImageChangedOnDiskIsReadAgainAndNotWrittenOver)
{
    Open(NestedMkDos());
    // Another program puts a new image in place.
    const auto other = BuildDisk(&disk::kMkDosSystem, {AddStep("", "OTHER", 01000, std::vector<std::uint8_t>(10, 1))});
    WriteBytes(folder.file("other.img"), AsBytes(other));
    // Renaming over the image puts a different file at the same path, rather than changing the old
    // one in place.
    std::filesystem::rename(folder.file("other.img"), imagePath);

    RunGuarded([&] { window.MakeFolder(QStringLiteral("NEW")); });

    ASSERT_EQ(errors.boxes.size(), 1u);
    EXPECT_TRUE(errors.boxes[0].text.contains(QStringLiteral("changed by another program")));
    // The new image stays as it was, without the folder, and the table shows its OTHER, so the
    // window has read it again.
    EXPECT_EQ(ReadBytes(imagePath), AsBytes(other));
    EXPECT_TRUE(RowNamed(QStringLiteral("OTHER")).isValid());
}

TEST_F(DiskWindowTest, FilesDroppedOnTheTableAreAddedAndAnImageDroppedElsewhereOpens)
{
    Open(NestedMkDos());
    WriteBytes(folder.file("DROP.bin"), BkBinImage(02000, PatternBytes(20, 4)));
    // The table is a scroll area, whose drops arrive at its viewport, so the event is sent there.
    const DropResult onTable = DropFiles(*window.Table()->viewport(), {folder.file("DROP.bin")});
    EXPECT_TRUE(onTable.dropAccepted);
    EXPECT_EQ(onTable.dropAction, Qt::CopyAction);
    // The file is added after the drop has been answered, so the image is read again until it
    // appears. The header supplies the address, so nothing may have been asked.
    QTRY_VERIFY(ReadImageFile(imagePath).Has("DROP"));
    EXPECT_TRUE(questions->addressAsked.empty());

    const std::string second = folder.file("second.img");
    WriteBytes(second, AsBytes(BuildDisk(&disk::kAndosSystem, {})));
    // Dropped on the window itself instead of the table, an image is opened and not added as a
    // file.
    const DropResult onTree = DropFiles(window, {second});
    EXPECT_TRUE(onTree.dropAccepted);
    QTRY_COMPARE(QString::fromStdString(window.Document()->Path()), QString::fromStdString(second));
    EXPECT_TRUE(window.StatusText().startsWith(QStringLiteral("ANDOS")));
}

struct NewImageCase {
    const char *name;
    const disk::DiskSystem *system;
    std::size_t size;
    const char *systemPrefix;
};

void PrintTo(const NewImageCase &c, std::ostream *out) { *out << c.name; }

class DiskWindowNewImageTest : public DiskWindowTest, public testing::WithParamInterface<NewImageCase> {};

// A new image has to be written at the asked size, pass the check with no entries, and open ready
// for changes.
TEST_P(DiskWindowNewImageTest, ABlankImageIsWrittenAndOpened)
{
    const std::string path = folder.file("new.bkd");
    // The label is asked for on ANDOS disks alone; MK-DOS gets an empty one.
    const bool andos = GetParam().system == &disk::kAndosSystem;
    window.CreateImage({GetParam().system, GetParam().size, QString::fromStdString(path),
                        andos ? QStringLiteral("GAMES") : QString()});
    EXPECT_TRUE(errors.boxes.empty()) << errors.boxes.front().text.toStdString();
    EXPECT_EQ(std::filesystem::file_size(path), GetParam().size);
    const auto back = ReadImageFile(path);
    ExpectClean(back);
    EXPECT_EQ(back.catalogue.system, GetParam().system);
    EXPECT_TRUE(back.paths.empty());
    ASSERT_NE(window.Document(), nullptr);
    EXPECT_EQ(window.Document()->Path(), path);
    EXPECT_TRUE(window.StatusText().startsWith(QString::fromUtf8(GetParam().systemPrefix)));
    EXPECT_TRUE(window.Ui().newFolderAction->isEnabled());
    // The ANDOS label asked for is the disk's.
    const std::string bytes(back.bytes.begin(), back.bytes.end());
    // The whole image is searched, so the label may lie anywhere; on an MK-DOS disk it must be
    // absent.
    EXPECT_EQ(bytes.find("GAMES") != std::string::npos, andos);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DiskWindowNewImageTest,
                         testing::Values(NewImageCase{"MkDos800", &disk::kMkDosSystem, disk::kImageSize800, "MK-DOS"},
                                         NewImageCase{"MkDos400", &disk::kMkDosSystem, disk::kImageSize400, "MK-DOS"},
                                         NewImageCase{"Andos800", &disk::kAndosSystem, disk::kImageSize800, "ANDOS"},
                                         NewImageCase{"Andos400", &disk::kAndosSystem, disk::kImageSize400, "ANDOS"}),
                         [](const testing::TestParamInfo<NewImageCase> &info) { return std::string(info.param.name); });

TEST_F(DiskWindowTest, OpenedImagesAreListedNewestFirstAndOpenFromTheRecentMenu)
{
    // The list is kept in the settings, which can still hold images from earlier tests, so it is
    // emptied first.
    QSettings().remove(QStringLiteral("recentImages"));
    const std::string first = folder.file("first.img");
    const std::string second = folder.file("second.img");
    WriteBytes(first, AsBytes(NestedMkDos()));
    WriteBytes(second, AsBytes(BuildDisk(&disk::kAndosSystem, {})));
    window.OpenImage(QString::fromStdString(first));
    window.OpenImage(QString::fromStdString(second));
    // Opening the first image again moves it to the front and does not list it twice: three
    // openings give two entries.
    window.OpenImage(QString::fromStdString(first));
    // Pending events are run before the menu's actions are read.
    QCoreApplication::processEvents();
    const QList<QAction *> recent = window.Ui().recentMenu->actions();
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent[0]->text(), QString::fromStdString(first));
    EXPECT_EQ(recent[1]->text(), QString::fromStdString(second));
    recent[1]->trigger();
    EXPECT_EQ(window.Document()->Path(), second);
    EXPECT_TRUE(errors.boxes.empty());
}

TEST_F(DiskWindowTest, CheckImageOpensTheProblemsPanel)
{
    Open(MkDosWithSharedBlocks());
    // Opened by itself with the image, whose problems keep it from being written.
    EXPECT_FALSE(window.ProblemsDock()->isHidden());
    // The panel opened with the image, so it is hidden first; otherwise the action could do
    // nothing and the test would pass.
    window.ProblemsDock()->hide();
    window.Ui().checkAction->trigger();
    EXPECT_FALSE(window.ProblemsDock()->isHidden());
    // One line for each problem the core's check finds, the entry's path first.
    const auto back = ReadImageFile(imagePath);
    ASSERT_FALSE(back.problems.empty());
    std::vector<std::string> listed;
    for (int row = 0; row < window.ProblemsList()->count(); ++row)
        listed.push_back(window.ProblemsList()->item(row)->text().toStdString());
    std::vector<std::string> expected;
    // A problem with no path, one of the disk as a whole, is listed as its text without a leading
    // colon.
    for (const disk::DiskProblem &problem : disk::CheckDisk(back.catalogue))
        expected.push_back(problem.path.empty() ? problem.text : problem.path + ": " + problem.text);
    EXPECT_EQ(listed, expected);
}

TEST_F(DiskWindowTest, TheViewMenuShowsAndHidesTheProblemsPanelOnceTheWindowIsUp)
{
    // The window is shown before the image is opened, so this also covers a panel that opens in a
    // window already up.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Open(MkDosWithSharedBlocks());
    // Preview (F3) is there from the start, Problems once the window is up.
    QTRY_COMPARE(window.Ui().viewMenu->actions().size(), 2);
    // The Problems action was added last, so it is at the end of the menu.
    QAction *toggle = window.Ui().viewMenu->actions().back();
    EXPECT_EQ(toggle->text(), QStringLiteral("Problems"));
    EXPECT_FALSE(window.ProblemsDock()->isHidden()) << "the image's problems are shown with it";
    EXPECT_GT(window.ProblemsList()->count(), 0);
    EXPECT_NE(window.ProblemsList()->item(0)->text(), QStringLiteral("No problems found."));
    // The panel is visible at this point, so the first trigger hides it and the second brings it
    // back.
    toggle->trigger();
    EXPECT_TRUE(window.ProblemsDock()->isHidden());
    toggle->trigger();
    EXPECT_FALSE(window.ProblemsDock()->isHidden());
}

// A file of 1000 bytes is no disk size, so the box gives the path and what the core says of that
// size.
TEST_F(DiskWindowTest, AnImageThatCannotBeReadGoesToTheErrorBoxWithItsPath)
{
    WriteBytes(imagePath, PatternBytes(1000, 1));
    RunGuarded([&] { window.OpenImage(QString::fromStdString(imagePath)); });
    ASSERT_EQ(errors.boxes.size(), 1u);
    EXPECT_EQ(errors.boxes[0].text, QString::fromStdString(imagePath + ": not a disk image: ") +
                                        QString::fromStdString(disk::DescribeGeometry(1000)) + QStringLiteral("."));
    // A failed opening leaves the window as it began, with no document and no file name in the
    // title.
    EXPECT_EQ(window.Document(), nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tresmolvadin Disk"));
}

} // namespace
