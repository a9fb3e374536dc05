#pragma once

#include "tape_format.h"

#include <cstdint>
#include <cstddef>
#include <vector>

namespace tape {

// The periods of one program's recording, in ROM time units, from the pilot
// to the end of the trailer.
std::vector<std::uint16_t> EncodeTapePeriods(const TapeProgram &program);

} // namespace tape

namespace tape {

// The silence before and after the signal, and its level (of full scale).
inline constexpr double kSilenceSeconds = 0.5;
inline constexpr double kSignalLevel = 0.9;

// Whole samples for each half of a period, at one sample rate. Every half of
// one kind of period gets the same count, so the signal has no jitter: the
// ROM's loader starts its pilot search again when a half-period comes out
// noticeably shorter than the one before. The "0" half gets the whole number
// nearest to its exact length; every other kind keeps the ROM's ratio to it,
// rounded. The speed moves by at most half a sample in a "0" half: 3% at
// 22,050 and 44,100 Hz, 5.5% at 48,000, 6.3% at 32,000, up to 12% at odd
// rates near 25,000. The ROM learns the speed from the pilot tone; the
// ratios, which it tells the periods apart by, stay within 3%.
class HalfPeriodSamples {
public:
    explicit HalfPeriodSamples(int sampleRate);
    // The samples in each half of a period of this many ROM units.
    std::uint32_t operator()(std::uint16_t period) const
    {
        return static_cast<std::uint32_t>((2u * period * zeroHalf_ + kZeroPeriod) / (2u * kZeroPeriod));
    }
    // The rendered speed against the ROM's own: above 1 is faster.
    double Speed() const;

private:
    int sampleRate_;
    std::uint32_t zeroHalf_;
};

// How many samples RenderTapeSignal produces for these periods.
std::uint64_t RenderedSampleCount(const std::vector<std::uint16_t> &periods, int sampleRate);

// Receives the rendered samples a block at a time.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    virtual void Write(const std::int16_t *samples, std::size_t count) = 0;
};

// The periods as a square wave of 16-bit samples, silence around it. Each
// period is two halves of HalfPeriodSamples, high then low, so the wave has
// no DC offset.
void RenderTapeSignal(const std::vector<std::uint16_t> &periods, int sampleRate, SampleSink &sink);

} // namespace tape
