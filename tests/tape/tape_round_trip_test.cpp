// Programs through the encoder and back through the decoder, clean and after
// every fault of a real recording.
#include "tape_decoder.h"
#include "tape_encoder.h"
#include "tape_recording.h"
#include "tape_signal.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tape_test;

namespace {

std::vector<std::uint8_t> Pattern(std::size_t n)
{
    std::vector<std::uint8_t> data(n);
    std::uint32_t state = 12345;
    for (std::uint8_t &value : data) {
        state = state * 1103515245u + 12345u;
        value = static_cast<std::uint8_t>(state >> 16);
    }
    return data;
}

tape::TapeReadResult Decode(const Samples &samples, double sampleRate)
{
    tape::TapeDecoder decoder(sampleRate);
    // In uneven blocks, as the WAV reader hands them over.
    for (std::size_t pos = 0; pos < samples.size();) {
        const std::size_t count = std::min<std::size_t>(samples.size() - pos, 1000 + pos % 777);
        decoder.AddSamples(samples.data() + pos, count);
        pos += count;
    }
    return decoder.Finish();
}

void ExpectSameProgram(const tape::TapeReadResult &result, const tape::TapeProgram &expected)
{
    ASSERT_EQ(result.programs.size(), 1u) << (result.failures.empty() ? "" : result.failures[0].reason);
    const tape::DecodedProgram &got = result.programs[0];
    EXPECT_TRUE(got.checksumGood);
    EXPECT_EQ(got.program.address, expected.address);
    EXPECT_EQ(got.program.name, expected.name);
    EXPECT_EQ(got.program.data, expected.data);
}

struct CleanCase {
    const char *name;
    tape::TapeProgram program;
    int sampleRate;
};

class CleanRoundTrip : public testing::TestWithParam<CleanCase> {};

TEST_P(CleanRoundTrip, GivesBackEveryByte)
{
    const CleanCase &c = GetParam();
    ExpectSameProgram(Decode(Render(c.program, c.sampleRate), c.sampleRate), c.program);
}

INSTANTIATE_TEST_SUITE_P(
    Tape, CleanRoundTrip,
    testing::Values(CleanCase{"Empty", Program("EMPTY", {}), 44100},
                    CleanCase{"OneByte", Program("ONE", {0377}, 0), 44100},
                    CleanCase{"Bytes255", Program("GAME", Pattern(255)), 44100},
                    CleanCase{"EveryByteValue", Program("ALL", EveryByteValue(), 0177777), 44100},
                    CleanCase{"Bytes32768", Program("BIG", Pattern(32768)), 44100},
                    CleanCase{"LatinName", Program("Xonix v2.1 (c)", {1, 2, 3}), 44100},
                    CleanCase{"CyrillicName", Program("Тетрис-Ракета", {1, 2, 3}), 44100},
                    CleanCase{"MixedName", Program("Игра GAME 1", {7}), 44100},
                    CleanCase{"LowestWriteRate", Program("LOW", EveryByteValue()), 22050},
                    CleanCase{"HighestWriteRate", Program("HIGH", EveryByteValue()), 96000}),
    [](const testing::TestParamInfo<CleanCase> &info) { return std::string(info.param.name); });

// The faults of a real recording, each made from the encoder's clean output
// at 44,100 samples a second. The program holds every byte value.
struct FaultCase {
    const char *name;
    std::function<Samples(const Samples &)> fault;
    double sampleRate;
};

class FaultRoundTrip : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultRoundTrip, GivesBackEveryByte)
{
    const FaultCase &c = GetParam();
    const tape::TapeProgram program = Program("Игра-Game", EveryByteValue());
    ExpectSameProgram(Decode(c.fault(Render(program, 44100)), c.sampleRate), program);
}

INSTANTIATE_TEST_SUITE_P(
    Tape, FaultRoundTrip,
    testing::Values(
        FaultCase{"Resampled8000", [](const Samples &s) { return Resample(s, 44100, 8000); }, 8000},
        FaultCase{"Resampled22050", [](const Samples &s) { return Resample(s, 44100, 22050); }, 22050},
        FaultCase{"Resampled48000", [](const Samples &s) { return Resample(s, 44100, 48000); }, 48000},
        FaultCase{"Resampled96000", [](const Samples &s) { return Resample(s, 44100, 96000); }, 96000},
        FaultCase{"TenPercentFast", [](const Samples &s) { return ChangeSpeed(s, 1.10); }, 44100},
        FaultCase{"TenPercentSlow", [](const Samples &s) { return ChangeSpeed(s, 0.90); }, 44100},
        FaultCase{"SlowDrift", [](const Samples &s) { return Wobble(s, 0.04, 44100 * 1.5); }, 44100},
        FaultCase{"Inverted", [](const Samples &s) { return Scale(s, -1); }, 44100},
        FaultCase{"DcOffset", [](const Samples &s) { return Scale(s, 0.5f, 0.3f); }, 44100},
        FaultCase{"FivePercentLevel", [](const Samples &s) { return Scale(s, 0.05f / 0.9f); }, 44100},
        FaultCase{"Noise20dB", [](const Samples &s) { return AddNoise(s, 20); }, 44100},
        FaultCase{"FastAndNoisyAt8000",
                  [](const Samples &s) { return AddNoise(Resample(ChangeSpeed(s, 1.1), 44100, 8000), 20); }, 8000},
        FaultCase{"QuietNoisyInvertedSlowAt22050",
                  [](const Samples &s) {
                      return AddNoise(Scale(Resample(ChangeSpeed(s, 0.9), 44100, 22050), -0.06f, 0.01f), 20);
                  },
                  22050}),
    [](const testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

// Two programs in one recording, with noise between them, are both found at
// their places; a recording of noise alone holds none.
TEST(TapeDecoder, FindsEveryProgramOfARecording)
{
    const tape::TapeProgram first = Program("FIRST", EveryByteValue());
    const tape::TapeProgram second = Program("ВТОРАЯ", {1, 2, 3}, 040000);
    Samples recording = Render(first, 44100);
    const double secondStart = static_cast<double>(recording.size()) / 44100;
    const Samples tail = Render(second, 44100);
    recording.insert(recording.end(), tail.begin(), tail.end());
    const tape::TapeReadResult result = Decode(AddNoise(recording, 20), 44100);

    ASSERT_EQ(result.programs.size(), 2u);
    EXPECT_EQ(result.programs[0].program.data, first.data);
    EXPECT_EQ(result.programs[1].program.data, second.data);
    EXPECT_EQ(result.programs[1].program.address, 040000);
    EXPECT_NEAR(result.programs[0].positionSeconds, tape::kSilenceSeconds, 0.01);
    EXPECT_NEAR(result.programs[1].positionSeconds, secondStart + tape::kSilenceSeconds, 0.01);

    EXPECT_TRUE(Decode(AddNoise(Samples(44100, 0.0f), 0), 44100).programs.empty());
}

// Programs recorded back to back, without a pause between them, are read
// one after another from the same run of half-periods, each at its place.
TEST(TapeDecoder, ReadsProgramsRecordedBackToBack)
{
    const std::vector<tape::TapeProgram> programs = {Program("FIRST", Pattern(300)), Program("SECOND", {7}),
                                                     Program("THIRD", EveryByteValue(), 040000)};
    std::vector<std::uint16_t> periods;
    std::vector<double> starts;
    for (const tape::TapeProgram &program : programs) {
        starts.push_back(static_cast<double>(tape::RenderedSampleCount(periods, 44100)) / 44100 -
                         tape::kSilenceSeconds);
        const std::vector<std::uint16_t> more = tape::EncodeTapePeriods(program);
        periods.insert(periods.end(), more.begin(), more.end());
    }
    const Samples samples = RenderPeriods(periods, 44100);
    const tape::TapeReadResult result = Decode(samples, 44100);
    EXPECT_TRUE(result.failures.empty());
    ASSERT_EQ(result.programs.size(), programs.size());
    for (std::size_t i = 0; i < programs.size(); ++i) {
        EXPECT_EQ(result.programs[i].program.data, programs[i].data);
        EXPECT_EQ(result.programs[i].program.address, programs[i].address);
        EXPECT_NEAR(result.programs[i].positionSeconds, starts[i], 0.001);
    }
}

// A damaged byte is read, and the checksum tells it; a recording cut in the
// middle of the data is a failure at the place where reading stopped.
TEST(TapeDecoder, ReportsBadChecksumsAndCutRecordings)
{
    tape::TapeProgram program = Program("DAMAGED", EveryByteValue());
    std::vector<std::uint16_t> periods = tape::EncodeTapePeriods(program);
    // Bit 0 of data byte 0 sits after the pilot, two markers and the header.
    const std::size_t firstDataBit = (4096 + 3) + (8 + 3) + 16 * tape::kHeaderSize + (8 + 3);
    ASSERT_EQ(periods[firstDataBit], tape::kZeroPeriod);
    periods[firstDataBit] = tape::kOnePeriod;
    const Samples damaged = RenderPeriods(periods, 44100);
    const tape::TapeReadResult bad = Decode(damaged, 44100);
    ASSERT_EQ(bad.programs.size(), 1u);
    EXPECT_FALSE(bad.programs[0].checksumGood);
    EXPECT_EQ(bad.programs[0].program.data[0], 1);

    Samples cut = Render(program, 44100);
    cut.resize(cut.size() * 2 / 3);
    const tape::TapeReadResult failed = Decode(cut, 44100);
    EXPECT_TRUE(failed.programs.empty());
    ASSERT_EQ(failed.failures.size(), 1u);
    EXPECT_NEAR(failed.failures[0].positionSeconds, static_cast<double>(cut.size()) / 44100, 0.05);
    EXPECT_EQ(failed.failures[0].reason, "the recording ends in the middle of a program");
}

} // namespace
