// The timing of the rendered square wave, measured on its samples: every
// half of one kind of period has the same whole number of samples at every
// rate (no jitter for the ROM's loader to trip over), and a recording at any
// rate bkbin writes reads back.
#include "tape_decoder.h"
#include "tape_encoder.h"
#include "tape_recording.h"
#include "tape_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace tape_test;

namespace {

const int kRates[] = {22050, 24000, 25283, 30000, 32000, 44100, 48000, 88200, 96000};

// The lengths of the runs of equal samples between the leading and trailing
// silence: one for each half-period.
std::vector<std::size_t> HalfPeriodRuns(const Samples &samples)
{
    std::vector<std::size_t> runs;
    for (std::size_t i = 0; i < samples.size();) {
        std::size_t j = i;
        while (j < samples.size() && samples[j] == samples[i])
            ++j;
        if (samples[i] != 0)
            runs.push_back(j - i);
        i = j;
    }
    return runs;
}

class RenderedTiming : public testing::TestWithParam<int> {};

TEST_P(RenderedTiming, EveryHalfOfOneKindHasTheSameSampleCount)
{
    const int rate = GetParam();
    const tape::TapeProgram program = Program("TIMING", EveryByteValue());
    const std::vector<std::uint16_t> periods = tape::EncodeTapePeriods(program);
    const std::vector<std::size_t> runs = HalfPeriodRuns(Render(program, rate));
    ASSERT_EQ(runs.size(), 2 * periods.size());

    std::map<std::uint16_t, std::set<std::size_t>> countsByKind;
    for (std::size_t i = 0; i < runs.size(); ++i)
        countsByKind[periods[i / 2]].insert(runs[i]);
    for (const auto &[period, counts] : countsByKind)
        EXPECT_EQ(counts.size(), 1u) << "period of " << period << " units";
    ASSERT_EQ(countsByKind.size(), 5u); // "0", the marker's closing "0", "1", long, the trailer's first

    // The "0" half is the whole number nearest its exact length; the other
    // kinds keep the ROM's ratios to it within 3%.
    const double zero = static_cast<double>(*countsByKind[tape::kZeroPeriod].begin());
    EXPECT_LE(std::abs(zero - 0.5 * tape::kZeroPeriod * tape::kUnitSeconds * rate), 0.5);
    for (const std::uint16_t period : {tape::kSyncZeroPeriod, tape::kOnePeriod, tape::kLongPeriod,
                                       static_cast<std::uint16_t>(tape::kZeroPeriod + tape::kTrailerExtra)}) {
        const double ratio = static_cast<double>(*countsByKind[period].begin()) / zero;
        EXPECT_NEAR(ratio, static_cast<double>(period) / tape::kZeroPeriod, 0.03 * period / tape::kZeroPeriod)
            << "period of " << period << " units";
    }
}

INSTANTIATE_TEST_SUITE_P(Tape, RenderedTiming, testing::ValuesIn(kRates));

// A round trip at every rate bkbin writes, in steps of 1,000 and at the
// common rates between them.
TEST(RenderedTiming, ReadsBackAtEveryRate)
{
    std::vector<int> rates = {22050, 44100, 88200};
    for (int rate = 23000; rate <= tape::kMaxSampleRate; rate += 1000)
        rates.push_back(rate);
    const tape::TapeProgram program = Program("RATES", EveryByteValue(), 040000);
    for (const int rate : rates) {
        SCOPED_TRACE(rate);
        tape::TapeDecoder decoder(rate);
        const Samples samples = Render(program, rate);
        decoder.AddSamples(samples.data(), samples.size());
        const tape::TapeReadResult result = decoder.Finish();
        ASSERT_EQ(result.programs.size(), 1u);
        EXPECT_TRUE(result.programs[0].checksumGood);
        EXPECT_EQ(result.programs[0].program.address, program.address);
        EXPECT_EQ(result.programs[0].program.data, program.data);
    }
}

} // namespace
