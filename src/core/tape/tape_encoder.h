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

// How many samples RenderTapeSignal produces for these periods.
std::uint64_t RenderedSampleCount(const std::vector<std::uint16_t> &periods, int sampleRate);

// Receives the rendered samples a block at a time.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    virtual void Write(const std::int16_t *samples, std::size_t count) = 0;
};

// The periods as a square wave of 16-bit samples, silence around it. Each
// period is split into two equal halves, so the wave has no DC offset; its
// edges fall on the samples nearest to their exact times, so the timing
// does not drift however long the recording.
void RenderTapeSignal(const std::vector<std::uint16_t> &periods, int sampleRate, SampleSink &sink);

} // namespace tape
