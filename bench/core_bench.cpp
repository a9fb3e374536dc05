// Micro-benchmarks of the core: the octal routines, the cutting of long log
// messages, and ProcessFile on small, medium and largest files.
#include "Unit2.h"
#include "log_lines.h"
#include "octal_text.h"
#include "temp_dir.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

void BM_WordToOctal(benchmark::State &state)
{
    std::uint32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WordToOctal(value));
        value = (value + 0x9E37) & 0x3FFFF;
    }
}
BENCHMARK(BM_WordToOctal);

void BM_StripLeadingZeros(benchmark::State &state)
{
    const std::string text = "000100";
    for (auto _ : state)
        benchmark::DoNotOptimize(StripLeadingZeros(text));
}
BENCHMARK(BM_StripLeadingZeros);

void BM_OctalToInt(benchmark::State &state)
{
    // A typical typed address, and a long text that saturates.
    const std::string text = state.range(0) == 0 ? "177777" : std::string(40, '7') + " 18x";
    for (auto _ : state)
        benchmark::DoNotOptimize(OctalToInt(text));
}
BENCHMARK(BM_OctalToInt)->Arg(0)->Arg(1);

void BM_OctalDisplay(benchmark::State &state)
{
    std::uint32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OctalDisplay(value));
        value = (value + 0x9E37) & 0xFFFF;
    }
}
BENCHMARK(BM_OctalDisplay);

// A log message with a long file name: blanks, backslashes or neither, in
// Latin or Cyrillic letters.
std::string LongMessage(int kind, std::size_t nameLength)
{
    std::string name;
    while (name.size() < nameLength) {
        switch (kind) {
        case 0: name += "word "; break;
        case 1: name += "dir\\"; break;
        case 2: name += "x"; break;
        default: name += "имя "; break;
        }
    }
    return "Имя входного файла: " + name + ".bin";
}

void BM_CutLogLines(benchmark::State &state)
{
    const std::string message = LongMessage(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CutLogLines(message));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message.size()));
}
BENCHMARK(BM_CutLogLines)->ArgsProduct({{0, 1, 2, 3}, {250, 4000}});

// Answers every question at once: overwrite, address 1000.
class AnsweringSide : public WindowSide {
public:
    bool addressMode = false;
    bool AddressModeSelected() override { return addressMode; }
    void FocusAboutButton() override {}
    void AddLogLine(const std::string &line) override { benchmark::DoNotOptimize(line.data()); }
    bool AskOverwriteRefused() override { return false; }
    std::string AskAddress(const std::string &) override { return "1000"; }
};

enum Operation { kToBin, kToPlain, kSetAddress };

// One ProcessFile call on a file of range(1) bytes (data bytes for BK-BIN
// inputs) in a temporary directory; the output is replaced on every call.
void BM_ProcessFile(benchmark::State &state)
{
    const auto operation = static_cast<Operation>(state.range(0));
    const auto size = static_cast<std::size_t>(state.range(1));
    TempDir dir;
    const std::string input = dir.file(operation == kToBin ? "prog.dat" : "prog.bin");
    WriteBytes(input, operation == kToBin ? PatternBytes(size) : BkBinImage(01000, PatternBytes(size)));
    AnsweringSide side;
    side.addressMode = operation == kSetAddress;
    SetWindowSide(&side);
    for (auto _ : state) {
        InputPath = input;
        ProcessFile();
        if (LastProcessOutcome() != ProcessOutcome::Succeeded)
            state.SkipWithError("ProcessFile did not succeed");
    }
    SetWindowSide(nullptr);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ProcessFile)
    ->ArgNames({"op", "bytes"})
    ->ArgsProduct({{kToBin, kToPlain, kSetAddress}, {0, 4096, 65531}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
