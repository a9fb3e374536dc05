// An input that disappears or changes its size after the procedure has tested
// it: the run either works on what it tested, or ends with an I/O error and
// writes nothing; no other file changes and no temporary file is left.
#include "Unit2.h"
#include "in_out_error.h"
#include "scripted_window_side.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::string kInputNameLine = "Имя входного файла: ";

// Runs an action on the input at the moment the procedure reports its name:
// the input has then been tested, opened and measured, but not yet read.
class InterferingSide : public ScriptedWindowSide {
public:
    std::function<void()> interfere;

    void AddLogLine(const std::string &line) override
    {
        ScriptedWindowSide::AddLogLine(line);
        if (line.starts_with(kInputNameLine) && interfere)
            interfere();
    }
};

struct Change {
    const char *label;
    const char *name;
    Bytes content;
    std::function<void(const std::string &path)> change;
    // What the run gives: the I/O error's text, or empty for success.
    std::string error;
    // The output's name and bytes when it succeeds.
    const char *outputName;
    Bytes output;
};

const Bytes kData = PatternBytes(300, 9);

std::vector<Change> Changes()
{
    return {
        {"removed after opening: the open file is read whole", "gone.bin", BkBinImage(01000, kData),
         [](const std::string &path) { fs::remove(path); }, "", "gone", kData},
        {"truncated after measuring: the short read is an error", "cut.bin", BkBinImage(01000, kData),
         [](const std::string &path) { fs::resize_file(path, 100); }, "Read beyond end of file", nullptr, {}},
        {"grown after measuring: the measured bytes are converted", "grow.dat", kData,
         [](const std::string &path) {
             Bytes longer = kData;
             longer.resize(500, 0xEE);
             WriteBytes(path, longer);
         },
         "", "grow.bin", BkBinImage(01000, kData)},
    };
}

TEST(ChangingInput, WorksOnWhatWasTestedOrFailsCleanly)
{
    for (const Change &row : Changes()) {
        SCOPED_TRACE(row.label);
        TempDir dir;
        const std::string input = dir.file(row.name);
        WriteBytes(input, row.content);
        InterferingSide side;
        side.addressAnswers = {"1000"};
        side.interfere = [&] { row.change(input); };
        SetWindowSide(&side);
        InputPath = input;
        std::string error;
        try {
            ProcessFile();
        } catch (const EInOutError &e) {
            error = e.what();
        }
        SetWindowSide(nullptr);

        EXPECT_EQ(error, row.error);
        std::vector<std::string> expected;
        if (fs::exists(input))
            expected.push_back(row.name);
        if (row.outputName) {
            expected.push_back(row.outputName);
            EXPECT_EQ(ReadBytes(dir.file(row.outputName)), row.output);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dir.entries(), expected);
    }
}

// Between the existence test and the open there is no step to hook into, so
// another thread keeps taking the input away and putting it back while the
// procedure runs again and again.
TEST(ChangingInput, InputVanishingAroundTheTestsIsNotFoundOrFailsCleanly)
{
    TempDir dir;
    const std::string input = dir.file("flicker.bin");
    const std::string aside = dir.file("aside");
    const Bytes image = BkBinImage(01000, kData);
    WriteBytes(input, image);
    std::atomic<bool> stop{false};
    std::thread flicker([&] {
        std::error_code ignored;
        // Mostly there, briefly away, so that all three endings come about.
        while (!stop) {
            fs::rename(input, aside, ignored);
            std::this_thread::sleep_for(std::chrono::microseconds(20));
            fs::rename(aside, input, ignored);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    ScriptedWindowSide side;
    SetWindowSide(&side);
    int converted = 0, notFound = 0, failed = 0;
    // A refusal takes microseconds and a conversion milliseconds: go on until
    // a few conversions got through, within a bound.
    for (int run = 0; run < 20000 && converted < 20; ++run) {
        side.overwriteAnswers = {false};
        side.log.clear();
        InputPath = input;
        try {
            ProcessFile();
            if (LastProcessOutcome() == ProcessOutcome::Succeeded)
                ++converted;
            else if (side.log.size() >= 2 && side.log[side.log.size() - 2] == "Входной файл не найден.")
                ++notFound;
            else
                ADD_FAILURE() << "unexpected ending: " << side.log.back();
        } catch (const EInOutError &error) {
            EXPECT_EQ(error.ErrorCode(), 2) << error.what();
            ++failed;
        }
    }
    stop = true;
    flicker.join();
    SetWindowSide(nullptr);
    std::printf("converted %d, not found %d, failed on open %d\n", converted, notFound, failed);

    EXPECT_GT(converted, 0) << "the input was never there when needed";
    EXPECT_EQ(ReadBytes(fs::exists(input) ? input : aside), image);
    fs::remove(input);
    fs::remove(aside);
    if (converted > 0) {
        EXPECT_EQ(ReadBytes(dir.file("flicker")), kData);
    }
    fs::remove(dir.file("flicker"));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{}) << "no temporary file left";
}

} // namespace
