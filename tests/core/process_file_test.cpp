#include "in_out_error.h"
#include "process_file_fixture.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif
#include <csignal>
#include <filesystem>

namespace {

using ProcessFileTest = ProcessFileFixture;

TEST_F(ProcessFileTest, RefusesEmptyPathMissingInputAndEmptyName)
{
    EXPECT_EQ(Run(""), (Lines{"Отсутсвует имя входного файла.", LogText::Abort}));
    EXPECT_EQ(LastProcessOutcome(), ProcessOutcome::Refused);

    EXPECT_EQ(Run(dir.file("missing.bin")), (Lines{LogText::ToPlain, LogText::NotFound, LogText::Abort}));
    EXPECT_EQ(Run(dir.file("missing.txt")), (Lines{LogText::ToBin, LogText::NotFound, LogText::Abort}));
    side.addressMode = true;
    EXPECT_EQ(Run(dir.file("missing.bin")), (Lines{LogText::SetAddress, LogText::NotFound, LogText::Abort}));
    for (bool addressMode : {false, true}) {
        side.addressMode = addressMode;
        EXPECT_EQ(Run(dir.file("")), (Lines{LogText::NotFound, LogText::Abort})) << "a path ending in a separator";
    }
    EXPECT_EQ(side.focusRequests, 6) << "every call moves the focus to the About button";
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(ProcessFileTest, SkipsOtherNamesInAddressMode)
{
    WriteBytes(dir.file("prog.txt"), {1, 2, 3});
    side.addressMode = true;
    EXPECT_EQ(Run(dir.file("prog.txt")), (Lines{LogText::Skip}));
    EXPECT_EQ(LastProcessOutcome(), ProcessOutcome::Skipped);
    WriteBytes(dir.file(".bin"), BkBinImage(0, {}));
    EXPECT_EQ(Run(dir.file(".bin")), (Lines{LogText::Skip}));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{".bin", "prog.txt"}));
}

TEST_F(ProcessFileTest, ConvertsBkBinToPlain)
{
    const Bytes data = PatternBytes(10);
    WriteBytes(dir.file("Demo.Old.BIN"), BkBinImage(01000, data));
    EXPECT_EQ(Run(dir.file("Demo.Old.BIN")),
              (Lines{LogText::ToPlain, "Имя входного файла: Demo.Old.BIN", "Адрес файла БК-BIN: 1000",
                     "Длина файла БК-BIN: 12", "Имя выходного файла: Demo", LogText::Success}));
    EXPECT_EQ(LastProcessOutcome(), ProcessOutcome::Succeeded);
    EXPECT_EQ(ReadBytes(dir.file("Demo")), data);
    EXPECT_EQ(ReadBytes(dir.file("Demo.Old.BIN")), BkBinImage(01000, data));
}

TEST_F(ProcessFileTest, ConvertsPlainToBkBinWithTheTypedAddress)
{
    const Bytes data = PatternBytes(10);
    WriteBytes(dir.file("prog.bin.txt"), data);
    side.addressAnswers = {"1000"};
    EXPECT_EQ(Run(dir.file("prog.bin.txt")),
              (Lines{LogText::ToBin, "Имя входного файла: prog.bin.txt", "Имя выходного файла: prog.bin.bin", LogText::AskAddress,
                     "Адрес(oct): 1000", LogText::Success}));
    EXPECT_EQ(side.addressDefaults, (Lines{"1000"}));
    const Bytes written = ReadBytes(dir.file("prog.bin.bin"));
    ASSERT_EQ(written.size(), 14u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 4), (Bytes{0x00, 0x02, 0x0A, 0x00}));
    EXPECT_EQ(written, BkBinImage(512, data));
}

TEST_F(ProcessFileTest, AcceptsAddressesUpTo177777AndRefusesLarger)
{
    struct Case {
        const char *typed;
        const char *shown;
        bool accepted;
    } cases[] = {
        {"177777", "177777", true}, {"", "0", true}, {"0", "0", true}, {"1 9 0", "10", true},
        {"200000", "200000", false}, {"1000000", "0", false}, {"777777777777", "777777", false},
    };
    WriteBytes(dir.file("p"), {7});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        std::filesystem::remove(dir.file("p.bin"));
        side.addressAnswers = {c.typed};
        const Lines log = Run(dir.file("p"));
        const Lines tail(log.end() - (c.accepted ? 2 : 3), log.end());
        if (c.accepted) {
            EXPECT_EQ(tail, (Lines{std::string("Адрес(oct): ") + c.shown, LogText::Success}));
            EXPECT_EQ(ReadBytes(dir.file("p.bin")), BkBinImage(static_cast<unsigned>(OctalToInt(c.typed)), {7}));
        } else {
            EXPECT_EQ(tail, (Lines{std::string("Адрес(oct): ") + c.shown, LogText::AddressTooLarge, LogText::Abort}));
            EXPECT_FALSE(std::filesystem::exists(dir.file("p.bin")));
        }
    }
}

TEST_F(ProcessFileTest, SetsTheAddressInPlace)
{
    const Bytes data = PatternBytes(100);
    WriteBytes(dir.file("game.bin"), BkBinImage(0, data));
    side.addressMode = true;
    side.addressAnswers = {"177777"};
    EXPECT_EQ(Run(dir.file("game.bin")),
              (Lines{LogText::SetAddress, "Имя входного файла: game.bin", "Текущий адрес файла БК-BIN: 0",
                     "Длина файла БК-BIN: 144", LogText::AskAddress, "Установлен адрес(oct): 177777", LogText::Success}));
    EXPECT_EQ(side.addressDefaults, (Lines{"0"}));
    EXPECT_EQ(side.overwriteQuestions, 0);
    EXPECT_EQ(ReadBytes(dir.file("game.bin")), BkBinImage(0177777, data));

    // A refused address leaves the file as it was; the next file offers its own address.
    side.addressAnswers = {"200000", "1000"};
    const Lines refused = Run(dir.file("game.bin"));
    EXPECT_EQ(Lines(refused.end() - 4, refused.end()),
              (Lines{LogText::AskAddress, "Установлен адрес(oct): 200000", LogText::AddressTooLarge, LogText::Abort}));
    EXPECT_EQ(ReadBytes(dir.file("game.bin")), BkBinImage(0177777, data));
    Run(dir.file("game.bin"));
    EXPECT_EQ(side.addressDefaults, (Lines{"0", "177777", "177777"}));
    EXPECT_EQ(ReadBytes(dir.file("game.bin")), BkBinImage(01000, data));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"game.bin"}));
}

TEST_F(ProcessFileTest, RefusesHeadersOneByteOffAndLeavesThemAlone)
{
    for (bool addressMode : {false, true}) {
        side.addressMode = addressMode;
        for (int extra : {-1, +1}) {
            SCOPED_TRACE(extra);
            Bytes image = BkBinImage(01000, PatternBytes(20));
            if (extra < 0)
                image.pop_back();
            else
                image.push_back(0);
            WriteBytes(dir.file("bad.bin"), image);
            EXPECT_EQ(Run(dir.file("bad.bin")), (Lines{addressMode ? LogText::SetAddress : LogText::ToPlain,
                                                       "Имя входного файла: bad.bin",
                                                       "Этот BIN файл не в формате БК-BIN.", LogText::Abort}));
            EXPECT_EQ(ReadBytes(dir.file("bad.bin")), image);
            EXPECT_EQ(dir.entries(), (std::vector<std::string>{"bad.bin"}));
        }
    }
}

TEST_F(ProcessFileTest, EmptyBkBinFileIsValid)
{
    WriteBytes(dir.file("e.bin"), BkBinImage(0100, {}));
    Run(dir.file("e.bin"));
    EXPECT_EQ(ReadBytes(dir.file("e")), Bytes{});
    side.addressMode = true;
    side.addressAnswers = {"2000"};
    Run(dir.file("e.bin"));
    EXPECT_EQ(ReadBytes(dir.file("e.bin")), BkBinImage(02000, {}));
}

TEST_F(ProcessFileTest, ReadsFilesBelow64KiBOnly)
{
    WriteBytes(dir.file("big.txt"), PatternBytes(65536));
    EXPECT_EQ(Run(dir.file("big.txt")),
              (Lines{LogText::ToBin, "Имя входного файла: big.txt", LogText::FileTooLarge, LogText::Abort}));
    WriteBytes(dir.file("big.bin"), BkBinImage(0, PatternBytes(65532)));
    EXPECT_EQ(Run(dir.file("big.bin")),
              (Lines{LogText::ToPlain, "Имя входного файла: big.bin", LogText::FileTooLarge, LogText::Abort}));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"big.bin", "big.txt"}));

    // 65,535 bytes pass and become a BK-BIN file of 65,539 bytes.
    const Bytes largest = PatternBytes(65535);
    WriteBytes(dir.file("largest"), largest);
    side.addressAnswers = {"1000"};
    Run(dir.file("largest"));
    EXPECT_EQ(LastProcessOutcome(), ProcessOutcome::Succeeded);
    EXPECT_EQ(ReadBytes(dir.file("largest.bin")), BkBinImage(01000, largest));
}

TEST_F(ProcessFileTest, RoundTripGivesTheSameBytes)
{
    for (std::size_t size : {0u, 1u, 65531u}) {
        SCOPED_TRACE(size);
        const Bytes data = PatternBytes(size, static_cast<unsigned>(size) + 7);
        WriteBytes(dir.file("rt.dat"), data);
        side.addressAnswers = {"1000"};
        Run(dir.file("rt.dat"));
        Run(dir.file("rt.bin"));
        EXPECT_EQ(ReadBytes(dir.file("rt")), data);
        for (const char *name : {"rt", "rt.bin", "rt.dat"})
            std::filesystem::remove(dir.file(name));
    }
}

TEST_F(ProcessFileTest, AsksBeforeOverwritingAndStopsOnNo)
{
    WriteBytes(dir.file("demo.bin"), BkBinImage(01000, {1, 2, 3}));
    WriteBytes(dir.file("demo"), {9, 9});
    side.overwriteAnswers = {true};
    EXPECT_EQ(Run(dir.file("demo.bin")),
              (Lines{LogText::ToPlain, "Имя входного файла: demo.bin", "Адрес файла БК-BIN: 1000", "Длина файла БК-BIN: 3",
                     "Имя выходного файла: demo", LogText::Abort}));
    EXPECT_EQ(LastProcessOutcome(), ProcessOutcome::Refused);
    EXPECT_EQ(ReadBytes(dir.file("demo")), (Bytes{9, 9}));
    EXPECT_EQ(side.repaints, 1);

    // "Нет" before the address question: the address is never asked.
    WriteBytes(dir.file("demo.txt"), {5});
    WriteBytes(dir.file("demo.bin"), {7, 7});
    side.overwriteAnswers = {true};
    const Lines refused = Run(dir.file("demo.txt"));
    EXPECT_EQ(refused.back(), LogText::Abort);
    EXPECT_TRUE(side.addressDefaults.empty());

    // "Да" on the next file goes on to overwrite.
    side.overwriteAnswers = {false};
    side.addressAnswers = {"1000"};
    EXPECT_EQ(Run(dir.file("demo.txt")).back(), LogText::Success);
    EXPECT_EQ(ReadBytes(dir.file("demo.bin")), BkBinImage(01000, {5}));
    EXPECT_EQ(side.overwriteQuestions, 3);
}

// An output that this run wrote earlier: the window asks, and its "Да"
// stands; a side that keeps such outputs refuses it with the abort line alone.
TEST_F(ProcessFileTest, AnOutputOfThisRunIsReplacedAfterYesUnlessTheSideKeepsIt)
{
    WriteBytes(dir.file("demo.img"), {1});
    WriteBytes(dir.file("demo.txt"), {2});
    side.addressAnswers = {"1000", "1000"};
    EXPECT_EQ(Run(dir.file("demo.img")).back(), LogText::Success);
    side.overwriteAnswers = {false};
    EXPECT_EQ(Run(dir.file("demo.txt")).back(), LogText::Success);
    EXPECT_EQ(ReadBytes(dir.file("demo.bin")), BkBinImage(01000, {2}));

    side.keepOutputsOfThisRun = true;
    side.overwriteAnswers = {false};
    EXPECT_EQ(Run(dir.file("demo.img")), (Lines{LogText::ToBin, "Имя входного файла: demo.img",
                                                "Имя выходного файла: demo.bin", LogText::Abort}));
    const ProcessResult &result = LastProcessResult();
    EXPECT_EQ(result.refusal, Refusal::OutputWrittenThisRun);
    EXPECT_TRUE(result.outputFound.SameFileAs(InputFile(dir.file("demo.bin")).Identity()));
    EXPECT_EQ(ReadBytes(dir.file("demo.bin")), BkBinImage(01000, {2}));
    EXPECT_TRUE(side.addressAnswers.empty());
}

#ifndef _WIN32 // symbolic links
// A link at the output's name: the log gives the real path of the file it
// leads to, before the overwrite question.
TEST_F(ProcessFileTest, LogsTheFileALinkAtTheOutputLeadsTo)
{
    std::filesystem::create_directory(dir.path() / "real");
    const std::string real = std::filesystem::canonical(dir.path()).string() + "/real/demo.bin";
    WriteBytes(real, {9});
    std::filesystem::create_symlink("real/demo.bin", dir.path() / "demo.bin");
    WriteBytes(dir.file("demo.txt"), {3});
    side.overwriteAnswers = {true};
    EXPECT_EQ(Run(dir.file("demo.txt")), (Lines{LogText::ToBin, "Имя входного файла: demo.txt",
                                                "Имя выходного файла: demo.bin", LogText::LinkTarget + real,
                                                LogText::Abort}));
    EXPECT_EQ(LastProcessResult().outputLink, OutputLink::Followed);
    EXPECT_EQ(LastProcessResult().outputTarget, real);
    EXPECT_EQ(ReadBytes(real), (Bytes{9}));
}
#endif

TEST_F(ProcessFileTest, ConvertsAFileOntoItselfAfterYes)
{
    const Bytes content = PatternBytes(33);
    for (const char *name : {"x.bin.bin", ".bin"}) {
        SCOPED_TRACE(name);
        WriteBytes(dir.file(name), content);
        side.overwriteAnswers = {false};
        side.addressAnswers = {"1000"};
        const Lines log = Run(dir.file(name));
        EXPECT_EQ(log[2], std::string("Имя выходного файла: ") + name);
        EXPECT_EQ(side.overwriteAnswers.size(), 0u) << "the question is asked for the input itself";
        EXPECT_EQ(ReadBytes(dir.file(name)), BkBinImage(01000, content));
    }
}

TEST_F(ProcessFileTest, ProtectedOutputsAreNotWritten)
{
    const Lines protectedLines{"Ошибка записи выходного файла.", "Файл защищён или нет доступа", LogText::Abort};

    // A conversion asks first, then finds the output read-only.
    WriteBytes(dir.file("ro.bin"), BkBinImage(01000, {1, 2}));
    WriteBytes(dir.file("ro"), {42});
    std::filesystem::permissions(dir.file("ro"), std::filesystem::perms::owner_read);
    side.overwriteAnswers = {false};
    Lines log = Run(dir.file("ro.bin"));
    EXPECT_EQ(Lines(log.end() - 4, log.end()),
              (Lines{"Имя выходного файла: ro", protectedLines[0], protectedLines[1], LogText::Abort}));
    EXPECT_EQ(ReadBytes(dir.file("ro")), (Bytes{42}));

    // Address setting on a read-only file: no question at all, protection after the length line.
    const Bytes image = BkBinImage(01000, {3});
    WriteBytes(dir.file("locked.bin"), image);
    std::filesystem::permissions(dir.file("locked.bin"), std::filesystem::perms::owner_read);
    side.addressMode = true;
    log = Run(dir.file("locked.bin"));
    EXPECT_EQ(Lines(log.end() - 4, log.end()),
              (Lines{"Длина файла БК-BIN: 1", protectedLines[0], protectedLines[1], LogText::Abort}));
    EXPECT_EQ(side.overwriteQuestions, 1);
    EXPECT_TRUE(side.addressDefaults.empty());
    EXPECT_EQ(ReadBytes(dir.file("locked.bin")), image);

#ifndef _WIN32 // FIFOs
    // A FIFO standing where the output would go counts as protected.
    side.addressMode = false;
    WriteBytes(dir.file("pipe.bin"), BkBinImage(01000, {1}));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0666), 0);
    side.overwriteAnswers = {false};
    log = Run(dir.file("pipe.bin"));
    EXPECT_EQ(Lines(log.end() - 3, log.end()), protectedLines);
#endif
}

#ifndef _WIN32 // FIFOs
TEST_F(ProcessFileTest, NonRegularInputIsNotFound)
{
    ASSERT_EQ(::mkfifo(dir.file("fifo.bin").c_str(), 0666), 0);
    EXPECT_EQ(Run(dir.file("fifo.bin")), (Lines{LogText::ToPlain, LogText::NotFound, LogText::Abort}));
    std::filesystem::create_directory(dir.file("folder.txt"));
    EXPECT_EQ(Run(dir.file("folder.txt")), (Lines{LogText::ToBin, LogText::NotFound, LogText::Abort}));
}
#endif

TEST_F(ProcessFileTest, ShortBkBinFileIsAReadError)
{
    for (std::size_t size : {0u, 1u, 3u}) {
        SCOPED_TRACE(size);
        WriteBytes(dir.file("short.bin"), PatternBytes(size));
        side.log.clear();
        InputPath = dir.file("short.bin");
        try {
            ProcessFile();
            ADD_FAILURE() << "no I/O error";
        } catch (const EInOutError &error) {
            EXPECT_EQ(error.ErrorCode(), 100);
            EXPECT_STREQ(error.what(), "Read beyond end of file");
        }
        EXPECT_EQ(side.log, (Lines{LogText::ToPlain, "Имя входного файла: short.bin"}));
        EXPECT_EQ(LastProcessOutcome(), ProcessOutcome::Failed);
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"short.bin"}));
    }
}

TEST_F(ProcessFileTest, EmptyOutputNameIsAnErrorAndWritesNothing)
{
    WriteBytes(dir.file(".x.bin"), BkBinImage(0, {1}));
    InputPath = dir.file(".x.bin");
    EXPECT_THROW(ProcessFile(), EInOutError);
    EXPECT_EQ(side.log.back(), "Имя выходного файла: ");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{".x.bin"}));
}

#ifndef _WIN32 // names that are not UTF-8
TEST_F(ProcessFileTest, HandlesAnyNameTheSystemCanHold)
{
    const std::string oddName = "semi;colon \xff\xfe" "имя.bin";
    WriteBytes(dir.file(oddName), BkBinImage(01000, {1, 2}));
    const Lines log = Run(dir.file(oddName));
    EXPECT_EQ(log[1], "Имя входного файла: " + oddName);
    EXPECT_EQ(ReadBytes(dir.file("semi;colon \xff\xfe" "имя")), (Bytes{1, 2}));
}
#endif

TEST_F(ProcessFileTest, LongNamesAreCutInTheLog)
{
    const std::string name = std::string(40, 'a') + " " + std::string(20, 'b') + ".txt";
    WriteBytes(dir.file(name), {1});
    side.addressAnswers = {"1000"};
    const Lines log = Run(dir.file(name));
    EXPECT_EQ(log[1], "Имя входного файла: " + std::string(40, 'a') + " ");
    EXPECT_EQ(log[2], std::string(20, 'b') + ".txt");
}

#ifndef _WIN32 // file size limit of the process
// A write that fails half-way leaves the existing output byte for byte as it
// was, and no temporary file behind.
TEST_F(ProcessFileTest, FailedWriteLosesNothing)
{
    const Bytes previous = PatternBytes(50, 3);
    WriteBytes(dir.file("big.bin"), previous);
    WriteBytes(dir.file("big.txt"), PatternBytes(4000));
    side.overwriteAnswers = {false};
    side.addressAnswers = {"1000"};
    InputPath = dir.file("big.txt");

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(ProcessFile(), EInOutError);
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(ReadBytes(dir.file("big.bin")), previous);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"big.bin", "big.txt"}));
    EXPECT_EQ(side.log.back(), "Адрес(oct): 1000") << "no line of its own for an I/O error";
}
#endif

TEST_F(ProcessFileTest, RefusesToBeEnteredAgain)
{
    struct ReenteringSide : ScriptedWindowSide {
        std::string AskAddress(const std::string &) override
        {
            EXPECT_TRUE(ProcessFileRunning());
            EXPECT_THROW(ProcessFile(), std::logic_error);
            return "1000";
        }
    } reentering;
    SetWindowSide(&reentering);
    WriteBytes(dir.file("r.txt"), {1});
    InputPath = dir.file("r.txt");
    ProcessFile();
    EXPECT_FALSE(ProcessFileRunning());
    EXPECT_EQ(LastProcessOutcome(), ProcessOutcome::Succeeded);
}

} // namespace
