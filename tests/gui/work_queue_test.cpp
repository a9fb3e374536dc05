// The queue of input paths: drops, ticks, the progress bar, failures and the
// guard against starting a file while another one waits for an answer.
#include "Unit1.h"
#include "Unit2.h"
#include "drop_events.h"
#include "error_box_recorder.h"
#include "main_window_side.h"
#include "temp_dir.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class WorkQueueTest : public testing::Test {
protected:
    void SetUp() override { form_ = std::make_unique<TForm1>(); }

    // A BK-BIN file in the temporary directory; returns its path.
    std::string MakeBkBin(const std::string &name, const Bytes &data, unsigned address = 01000)
    {
        WriteBytes(dir_.file(name), BkBinImage(address, data));
        return dir_.file(name);
    }

    std::vector<std::string> Pending() const
    {
        return {form_->PendingFiles().begin(), form_->PendingFiles().end()};
    }

    std::vector<std::string> Log() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < form_->ui.ListBox1->count(); ++i)
            lines.push_back(form_->ui.ListBox1->item(i)->text().toStdString());
        return lines;
    }

    bool Logged(const std::string &line) const
    {
        const auto lines = Log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    void ExpectBar(int position, int max) const
    {
        EXPECT_EQ(form_->ProgressBar1().Position(), position);
        EXPECT_EQ(form_->ProgressBar1().Max(), max);
    }

    TempDir dir_;
    std::unique_ptr<TForm1> form_;
    ErrorBoxRecorder errors_{[this] { return form_->Timer1.isActive(); }};
};

// The worked example: three files dropped onto an idle window, one tick, two
// more dropped, then ticks until the queue is empty.
TEST_F(WorkQueueTest, BarCountsDownAsDroppedFilesAreWorkedOff)
{
    std::vector<std::string> first, second;
    for (const char *name : {"a.bin", "b.bin", "c.bin"})
        first.push_back(MakeBkBin(name, PatternBytes(5, name[0])));
    for (const char *name : {"d.bin", "e.bin"})
        second.push_back(MakeBkBin(name, PatternBytes(7, name[0])));

    struct Step {
        const char *name;
        const std::vector<std::string> *drop; // nullptr: a tick
        int position;
        int max;
    };
    const Step steps[] = {
        {"three dropped onto the idle window", &first, 3, 3},
        {"first tick", nullptr, 2, 3},
        {"two more dropped", &second, 4, 5},
        {"second tick", nullptr, 3, 5},
        {"third tick", nullptr, 2, 5},
        {"fourth tick", nullptr, 1, 5},
        {"last tick empties the bar", nullptr, 0, 0},
        {"idle tick", nullptr, 0, 0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.drop) {
            const DropResult result = DropFiles(*form_, *step.drop);
            EXPECT_TRUE(result.dropAccepted);
            EXPECT_EQ(result.dropAction, Qt::CopyAction); // never a move: the files stay where they are
        } else {
            form_->Timer1Timer();
        }
        ExpectBar(step.position, step.max);
        EXPECT_EQ(form_->PendingCount(), step.position);
        EXPECT_TRUE(form_->Timer1.isActive());
    }

    // Every file was converted, in drop order.
    std::vector<std::string> inputLines;
    for (const std::string &line : Log())
        if (line.rfind("Имя входного файла: ", 0) == 0)
            inputLines.push_back(line);
    EXPECT_EQ(inputLines, (std::vector<std::string>{"Имя входного файла: a.bin", "Имя входного файла: b.bin",
                                                    "Имя входного файла: c.bin", "Имя входного файла: d.bin",
                                                    "Имя входного файла: e.bin"}));
    EXPECT_EQ(ReadBytes(dir_.file("a")), PatternBytes(5, 'a'));
    EXPECT_EQ(ReadBytes(dir_.file("e")), PatternBytes(7, 'e'));
    EXPECT_TRUE(errors_.boxes.empty());
}

TEST_F(WorkQueueTest, DroppedPathsAreQueuedInOrderBehindThoseWaiting)
{
    const std::vector<std::string> firstDrop = {dir_.file("z.bin"), dir_.file("a.bin")};
    const std::vector<std::string> secondDrop = {dir_.file("m.bin")};
    DropFiles(*form_, firstDrop);
    DropFiles(*form_, secondDrop);
    EXPECT_EQ(Pending(), (std::vector<std::string>{dir_.file("z.bin"), dir_.file("a.bin"), dir_.file("m.bin")}));
}

TEST_F(WorkQueueTest, OnlyLocalFilesAreTakenFromADrop)
{
    const std::string local1 = dir_.file("one.bin");
    const std::string local2 = dir_.file("two.bin");
    struct Case {
        const char *name;
        QList<QUrl> urls;
        QString text; // used when there are no URLs
        std::vector<std::string> queued;
    };
    const Case cases[] = {
        {"web addresses only", {QUrl("https://example.org/prog.bin"), QUrl("ftp://example.org/x.bin")}, {}, {}},
        {"plain text, no addresses", {}, QStringLiteral("/tmp/prog.bin"), {}},
        {"local files among web addresses",
         {QUrl("https://example.org/prog.bin"), QUrl::fromLocalFile(QString::fromStdString(local1)),
          QUrl("smb://server/share/x.bin"), QUrl::fromLocalFile(QString::fromStdString(local2))},
         {},
         {local1, local2}},
        // The path comes from the URL's bytes: names that are not UTF-8, and
        // characters a URL has to escape, arrive as the names they are.
        {"names not valid UTF-8",
         {FileUrl(dir_.file("\xff\xfe.bin")), FileUrl(dir_.file("caf\xe9.bin"))},
         {},
         {dir_.file("\xff\xfe.bin"), dir_.file("caf\xe9.bin")}},
        {"names with escaped characters",
         {FileUrl(dir_.file("100%.bin")), FileUrl(dir_.file("a#b?c.bin")), FileUrl(dir_.file("игра.bin"))},
         {},
         {dir_.file("100%.bin"), dir_.file("a#b?c.bin"), dir_.file("игра.bin")}},
        {"a file on a named host", {QUrl("file://server/share/x.bin")}, {}, {"//server/share/x.bin"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 form;
        form.Timer1.stop();
        QMimeData mimeData;
        if (!c.urls.isEmpty())
            mimeData.setUrls(c.urls);
        else
            mimeData.setText(c.text);
        const DropResult result = DragAndDrop(form, mimeData);
        const bool anyLocal = !c.queued.empty();
        EXPECT_EQ(result.enterAccepted, anyLocal);
        EXPECT_EQ(result.dropAccepted, anyLocal);
        EXPECT_EQ(std::vector<std::string>(form.PendingFiles().begin(), form.PendingFiles().end()), c.queued);
        EXPECT_EQ(form.ProgressBar1().Max(), static_cast<int>(c.queued.size()));
        // An ignored drop does not touch the timer either.
        EXPECT_EQ(form.Timer1.isActive(), anyLocal);
    }
}

TEST_F(WorkQueueTest, DropPostponesTheNextTickByAFullInterval)
{
    form_->Timer1.start();
    QTest::qWait(250);
    const int remainingBefore = form_->Timer1.remainingTime();
    DropFiles(*form_, {dir_.file("late.bin")});
    const int remainingAfter = form_->Timer1.remainingTime();
    EXPECT_GT(remainingAfter, remainingBefore + 100);
    EXPECT_LE(remainingAfter, 600);
}

TEST_F(WorkQueueTest, PathWithASemicolonIsOneFile)
{
    const Bytes data = PatternBytes(9, 3);
    const std::string path = MakeBkBin("x;y.bin", data);
    // Files that a split path could reach; they must stay as they are.
    WriteBytes(dir_.file("x"), {1, 2, 3});
    const Bytes decoy = BkBinImage(0, {9, 9});
    WriteBytes(dir_.file("y.bin"), decoy);

    DropFiles(*form_, {path});
    EXPECT_EQ(Pending(), std::vector<std::string>{path});
    ExpectBar(1, 1);

    form_->Timer1Timer();
    ExpectBar(0, 0);
    EXPECT_TRUE(form_->PendingFiles().empty());
    EXPECT_TRUE(Logged("Имя входного файла: x;y.bin"));
    EXPECT_TRUE(Logged("Имя выходного файла: x;y"));
    EXPECT_EQ(ReadBytes(dir_.file("x;y")), data);
    EXPECT_EQ(ReadBytes(dir_.file("x")), (Bytes{1, 2, 3}));
    EXPECT_EQ(ReadBytes(dir_.file("y.bin")), decoy);
    EXPECT_EQ(dir_.entries(), (std::vector<std::string>{"x", "x;y", "x;y.bin", "y.bin"}));

    // The next tick finds nothing left to do.
    const auto linesBefore = Log().size();
    form_->Timer1Timer();
    EXPECT_EQ(Log().size(), linesBefore);
    EXPECT_TRUE(errors_.boxes.empty());
}

TEST_F(WorkQueueTest, IoErrorIsShownOnceAndTheQueueGoesOn)
{
    const std::string good1 = MakeBkBin("good1.bin", PatternBytes(4, 1));
    const std::string broken = dir_.file("short.bin");
    WriteBytes(broken, {0x00, 0x02}); // too short for a header: the read fails
    const std::string good2 = MakeBkBin("good2.bin", PatternBytes(6, 2));
    DropFiles(*form_, {good1, broken, good2});
    ExpectBar(3, 3);

    form_->Timer1Timer();
    ExpectBar(2, 3);
    EXPECT_TRUE(errors_.boxes.empty());

    form_->Timer1Timer();
    ASSERT_EQ(errors_.boxes.size(), 1u);
    EXPECT_EQ(errors_.boxes[0].caption, QStringLiteral("Tresmolvadin"));
    EXPECT_EQ(errors_.boxes[0].text, QStringLiteral("Read beyond end of file."));
    EXPECT_FALSE(errors_.boxes[0].timerWasActive);
    // The failed file is off the queue for good, and the timer runs on.
    ExpectBar(1, 3);
    EXPECT_EQ(Pending(), std::vector<std::string>{good2});
    EXPECT_TRUE(form_->Timer1.isActive());

    form_->Timer1Timer();
    ExpectBar(0, 0);
    EXPECT_EQ(ReadBytes(dir_.file("good2")), PatternBytes(6, 2));
    EXPECT_EQ(errors_.boxes.size(), 1u);
    EXPECT_EQ(Log().back(), "Операция выполнена успешно.");
}

TEST_F(WorkQueueTest, ModeIsReadAgainForEveryFile)
{
    const std::string plain = dir_.file("notes.txt");
    WriteBytes(plain, {1, 2, 3});
    const Bytes data = PatternBytes(8, 5);
    const std::string bin = MakeBkBin("prog.bin", data);
    DropFiles(*form_, {plain, bin});

    form_->ui.RadioButton2->click(); // address mode: the plain file is skipped without a question
    form_->Timer1Timer();
    EXPECT_EQ(Log().back(), "Пропуск файла, потому что он не БК-BIN.");

    form_->ui.RadioButton1->click(); // conversion mode: the BK-BIN file becomes a plain one
    form_->Timer1Timer();
    EXPECT_TRUE(Logged("Преобразование БК-BIN в файл."));
    EXPECT_EQ(Log().back(), "Операция выполнена успешно.");
    EXPECT_EQ(ReadBytes(dir_.file("prog")), data);
    EXPECT_EQ(ReadBytes(plain), (Bytes{1, 2, 3}));
    EXPECT_TRUE(errors_.boxes.empty());
}

// The main window's side, except that while the address question is "open"
// a file is dropped onto the window and the timer ticks: what a modal
// question's event loop may deliver.
class EventsDuringQuestionSide : public MainWindowSide {
public:
    std::string droppedPath;
    bool processFileWasRunning = false;
    bool timerActiveAfterNestedTick = true;
    std::size_t logLinesAtQuestion = 0;
    std::size_t logLinesAfterNestedTick = 0;

    std::string AskAddress(const std::string &) override
    {
        processFileWasRunning = ProcessFileRunning();
        logLinesAtQuestion = static_cast<std::size_t>(Form1->ui.ListBox1->count());
        DropFiles(*Form1, {droppedPath});
        Form1->Timer1Timer();
        timerActiveAfterNestedTick = Form1->Timer1.isActive();
        logLinesAfterNestedTick = static_cast<std::size_t>(Form1->ui.ListBox1->count());
        return "1000";
    }
};

TEST_F(WorkQueueTest, NothingStartsWhileAFileWaitsForAnAnswer)
{
    const std::string plain = dir_.file("game.ovl");
    const Bytes plainData = PatternBytes(10, 7);
    WriteBytes(plain, plainData);
    const Bytes binData = PatternBytes(3, 8);
    EventsDuringQuestionSide side;
    side.droppedPath = MakeBkBin("later.bin", binData);
    SetWindowSide(&side);

    DropFiles(*form_, {plain});
    form_->Timer1Timer(); // asks for the address of game.ovl

    EXPECT_TRUE(side.processFileWasRunning);
    EXPECT_EQ(side.logLinesAfterNestedTick, side.logLinesAtQuestion); // the nested tick did nothing
    EXPECT_FALSE(side.timerActiveAfterNestedTick);
    EXPECT_TRUE(errors_.boxes.empty());
    // The dropped file waits its turn; the outer tick has finished its own file.
    EXPECT_EQ(Pending(), std::vector<std::string>{side.droppedPath});
    ExpectBar(1, 2);
    EXPECT_TRUE(form_->Timer1.isActive());
    Bytes expected = BkBinImage(01000, plainData);
    EXPECT_EQ(ReadBytes(dir_.file("game.bin")), expected);

    form_->Timer1Timer();
    ExpectBar(0, 0);
    EXPECT_EQ(ReadBytes(dir_.file("later")), binData);
    EXPECT_TRUE(errors_.boxes.empty());
}

} // namespace
