// Benchmarks of the tape module: encoding a 32,768-byte program into a
// 44,100 Hz recording, and reading such a recording back from WAV bytes.
// "realtime" is seconds of sound handled per second: the multiple of real time.
#include "tape_encoder.h"
#include "tape_recording.h"
#include "wav_file.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kRate = 44100;

tape::TapeProgram Program32K()
{
    tape::TapeProgram program;
    program.address = 01000;
    program.name.fill(' ');
    program.data.resize(32768);
    std::uint32_t state = 1;
    for (std::uint8_t &value : program.data) {
        state = state * 1103515245u + 12345u;
        value = static_cast<std::uint8_t>(state >> 16);
    }
    return program;
}

class WavBytesSink : public tape::SampleSink {
public:
    explicit WavBytesSink(std::vector<std::uint8_t> &bytes) : bytes_(bytes) {}
    void Write(const std::int16_t *samples, std::size_t count) override
    {
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = static_cast<std::uint16_t>(samples[i]);
            bytes_.push_back(static_cast<std::uint8_t>(value & 0xFFu));
            bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
        }
    }

private:
    std::vector<std::uint8_t> &bytes_;
};

class CountingSink : public tape::SampleSink {
public:
    void Write(const std::int16_t *samples, std::size_t count) override
    {
        benchmark::DoNotOptimize(samples);
        samples_ += count;
    }
    std::uint64_t samples_ = 0;
};

std::vector<std::uint8_t> Recording32K()
{
    const std::vector<std::uint16_t> periods = tape::EncodeTapePeriods(Program32K());
    const auto frames = static_cast<std::uint32_t>(tape::RenderedSampleCount(periods, kRate));
    const auto header = tape::MonoPcm16Header(kRate, frames);
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    WavBytesSink sink(bytes);
    tape::RenderTapeSignal(periods, kRate, sink);
    return bytes;
}

void BM_EncodeTape32K(benchmark::State &state)
{
    const tape::TapeProgram program = Program32K();
    double seconds = 0;
    for (auto _ : state) {
        CountingSink sink;
        tape::RenderTapeSignal(tape::EncodeTapePeriods(program), kRate, sink);
        seconds += static_cast<double>(sink.samples_) / kRate;
    }
    state.counters["realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncodeTape32K)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeTape32K(benchmark::State &state)
{
    const std::vector<std::uint8_t> wav = Recording32K();
    double seconds = 0;
    for (auto _ : state) {
        tape::MemorySource source(wav.data(), wav.size());
        const tape::TapeRecording recording = tape::ReadTapeRecording(source, tape::ChannelChoice::Mix);
        if (recording.result.programs.size() != 1 || !recording.result.programs[0].checksumGood)
            state.SkipWithError("the recording did not read back");
        seconds += static_cast<double>(recording.format.frames) / kRate;
    }
    state.counters["realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    state.counters["wav_MB"] = static_cast<double>(wav.size()) / 1e6;
}
BENCHMARK(BM_DecodeTape32K)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
