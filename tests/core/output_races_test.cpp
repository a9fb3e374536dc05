// Other programs at work on the same files while a question is open: a newer
// version of the input is never overwritten with the data read before it, an
// output that appears or changes meanwhile is never replaced without asking
// again, and a dangling link as the output name gets the file it names (asked
// about first when that file would be in another directory).
#include "process_file_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <deque>
#include <functional>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Runs an action at the moment of a question, as another program might
// while the user thinks: during the address question, or during the first
// overwrite question.
class InterferingSide : public ScriptedWindowSide {
public:
    std::function<void()> duringAddressQuestion;
    std::function<void()> duringOverwriteQuestion;

    std::string AskAddress(const std::string &defaultText) override
    {
        if (duringAddressQuestion)
            std::exchange(duringAddressQuestion, nullptr)();
        return ScriptedWindowSide::AskAddress(defaultText);
    }
    bool AskOverwriteRefused() override
    {
        if (duringOverwriteQuestion)
            std::exchange(duringOverwriteQuestion, nullptr)();
        return ScriptedWindowSide::AskOverwriteRefused();
    }
};

// What another program may do to a file.
void ReplaceByRename(const std::string &path, const Bytes &bytes)
{
    WriteBytes(path + ".part", bytes);
    fs::rename(path + ".part", path);
}

// Rewrites the file in place with bytes of the same length, as an editor
// might; the clock is moved on so that even a coarse clock tells it apart.
void RewriteInPlaceSameSize(const std::string &path, const Bytes &bytes)
{
    const auto before = fs::last_write_time(path);
    WriteBytes(path, bytes);
    fs::last_write_time(path, before + std::chrono::nanoseconds(1000));
}

const Bytes kOld = BkBinImage(01000, PatternBytes(20, 1));
const Bytes kNewer = BkBinImage(03000, PatternBytes(20, 2));
const Bytes kNewerLonger = BkBinImage(03000, PatternBytes(30, 3));

class OutputRaces : public ProcessFileFixture {
protected:
    void SetUp() override { SetWindowSide(&interfering); }
    Lines RunInterfered(const std::string &path)
    {
        interfering.log.clear();
        InputPath = path;
        ProcessFile();
        return interfering.log;
    }
    InterferingSide interfering;
};

TEST_F(OutputRaces, InputChangedSinceItWasReadIsNeverOverwritten)
{
    struct Row {
        const char *label;
        std::function<void(const std::string &)> change;
        bool stays; // the input still exists afterwards
        Bytes left;
    };
    const Row rows[] = {
        {"rebuilt and renamed into place", [](const std::string &p) { ReplaceByRename(p, kNewerLonger); }, true,
         kNewerLonger},
        {"rewritten in place, same size", [](const std::string &p) { RewriteInPlaceSameSize(p, kNewer); }, true,
         kNewer},
        {"rewritten in place, longer", [](const std::string &p) { WriteBytes(p, kNewerLonger); }, true, kNewerLonger},
        {"removed", [](const std::string &p) { fs::remove(p); }, false, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        const std::string game = dir.file("game.bin");
        WriteBytes(game, kOld);
        interfering.addressMode = true;
        interfering.addressAnswers = {"2000"};
        interfering.duringAddressQuestion = [&] { row.change(game); };
        const Lines log = RunInterfered(game);
        EXPECT_EQ(log, (Lines{LogText::SetAddress, "Имя входного файла: game.bin", "Текущий адрес файла БК-BIN: 1000",
                              "Длина файла БК-BIN: 24", LogText::AskAddress, "Установлен адрес(oct): 2000",
                              LogText::InputChanged, LogText::Abort}));
        EXPECT_EQ(LastProcessOutcome(), ProcessOutcome::Refused);
        if (row.stays) {
            EXPECT_EQ(ReadBytes(game), row.left);
            EXPECT_EQ(dir.entries(), std::vector<std::string>{"game.bin"});
        } else {
            EXPECT_TRUE(dir.entries().empty());
        }
        fs::remove(game);
    }
}

// x.bin.bin becomes its own output: after "Да" it is still replaced only
// while it is the file that was read.
TEST_F(OutputRaces, ConversionIntoItsOwnInputChecksTheInputToo)
{
    const std::string self = dir.file("x.bin.bin");
    WriteBytes(self, {1, 2, 3});
    interfering.overwriteAnswers = {false};
    interfering.addressAnswers = {"1000"};
    interfering.duringAddressQuestion = [&] { WriteBytes(self, {7, 7, 7, 7}); };
    const Lines log = RunInterfered(self);
    EXPECT_EQ(log.back(), LogText::Abort);
    EXPECT_EQ(log[log.size() - 2], LogText::InputChanged);
    EXPECT_EQ(interfering.overwriteQuestions, 1) << "the input is not asked about again";
    EXPECT_EQ(ReadBytes(self), (Bytes{7, 7, 7, 7}));

    // Unchanged, it is wrapped as before.
    interfering.overwriteAnswers = {false};
    interfering.addressAnswers = {"1000"};
    RunInterfered(self);
    EXPECT_EQ(ReadBytes(self), BkBinImage(01000, {7, 7, 7, 7}));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"x.bin.bin"});
}

// An output that appears, or is replaced, after the overwrite test is put in
// place only after the question has been asked about what is there now.
TEST_F(OutputRaces, OutputThatChangedMeanwhileIsAskedAboutAgain)
{
    struct Row {
        const char *label;
        bool outputAtStart;
        std::deque<bool> answers; // true: "Нет"
        bool replaced;
    };
    const Row rows[] = {
        {"appeared, then refused", false, {true}, false},
        {"appeared, then confirmed", false, {false}, true},
        {"confirmed, replaced by another, refused", true, {false, true}, false},
        {"confirmed, replaced by another, confirmed again", true, {false, false}, true},
    };
    const Bytes data = PatternBytes(8, 4);
    const Bytes otherProgramsFile = {0xAB, 0xCD};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        TempDir place;
        const std::string input = place.file("prog.txt");
        const std::string output = place.file("prog.bin");
        WriteBytes(input, data);
        if (row.outputAtStart)
            WriteBytes(output, {1});
        interfering.overwriteAnswers = row.answers;
        interfering.overwriteQuestions = 0;
        interfering.addressAnswers = {"1000"};
        interfering.duringAddressQuestion = [&] { ReplaceByRename(output, otherProgramsFile); };
        const Lines log = RunInterfered(input);

        EXPECT_EQ(interfering.overwriteQuestions, static_cast<int>(row.answers.size()));
        EXPECT_TRUE(interfering.overwriteAnswers.empty());
        EXPECT_EQ(ReadBytes(output), row.replaced ? BkBinImage(01000, data) : otherProgramsFile);
        EXPECT_EQ(log.back(), row.replaced ? LogText::Success : LogText::Abort);
        EXPECT_EQ(place.entries(), (std::vector<std::string>{"prog.bin", "prog.txt"}));
    }
}

#ifndef _WIN32 // symbolic links
// A dangling link as the output name gets the file it names, and the link
// stays. Within the output's own directory it is a new output, written
// without a question; a file that would appear in another directory is asked
// about first, as an existing output is.
TEST_F(OutputRaces, DanglingLinkOutputCreatesTheFileItNames)
{
    struct Row {
        const char *label;
        const char *linked; // what the link at prog.bin names
        std::deque<bool> answers; // true: "Нет"
        bool created;
    };
    const Row rows[] = {
        {"same directory, no question", "prog.img", {}, true},
        {"other directory, confirmed", "images/prog.img", {false}, true},
        {"other directory, refused", "images/prog.img", {true}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        TempDir place;
        WriteBytes(place.file("prog.txt"), {5, 6});
        fs::create_directory(place.file("images"));
        fs::create_symlink(row.linked, place.file("prog.bin"));
        interfering.overwriteAnswers = row.answers;
        interfering.overwriteQuestions = 0;
        interfering.addressAnswers = {"1000"};
        EXPECT_EQ(RunInterfered(place.file("prog.txt")).back(), row.created ? LogText::Success : LogText::Abort);
        EXPECT_EQ(interfering.overwriteQuestions, static_cast<int>(row.answers.size()));
        EXPECT_TRUE(fs::is_symlink(place.file("prog.bin")));
        EXPECT_EQ(fs::exists(place.file(row.linked)), row.created);
        if (row.created) {
            EXPECT_EQ(ReadBytes(place.file(row.linked)), BkBinImage(01000, {5, 6}));
        }
    }
}
#endif

} // namespace
