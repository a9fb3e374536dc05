#pragma once

#include "tape_program_finder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tape {

// Finds and reads every program in a recording.
//
// The samples are taken a block at a time and turned at once into the
// lengths of the signal's half-periods, which is all the reading needs:
// a high-pass filter takes away any DC offset, and a zero crossing counts
// only once the signal has gone on to a third of its recent peak on the
// other side, so noise and a changing level move no edge. The lengths go
// straight on to a ProgramFinder, so memory stays the same however long
// the recording.
class TapeDecoder {
public:
    explicit TapeDecoder(double sampleRate);
    void AddSamples(const float *samples, std::size_t count);
    TapeReadResult Finish();
    // What was found so far, when reading stops before the end.
    TapeReadResult TakeFound() { return finder_.TakeFound(); }

private:
    void Upsample(float x);
    void Detect(float x);

    // Below 22,050 samples a second a "0" half-period is two samples or
    // less, too few to find its edges reliably: such recordings are first
    // interpolated to a multiple of their rate.
    static constexpr int kInterpolationTaps = 8; // on each side
    int factor_ = 1;
    std::vector<float> kernel_;  // factor_ rows of 2 * kInterpolationTaps weights
    std::vector<float> history_; // the last 2 * kInterpolationTaps input samples

    double sampleRate_; // of the samples edges are found in
    float dcPoleFactor_ = 0;
    float envelopeDecay_ = 0;
    float previousInput_ = 0;
    float filtered_ = 0;
    float envelope_ = 0;
    int side_ = 0;                 // +1 above, -1 below the threshold band, 0 not yet known
    double crossing_ = 0;          // where the signal last crossed zero
    double lastEdge_ = -1;         // the last confirmed edge, -1 before the first
    std::uint64_t sampleIndex_ = 0;
    ProgramFinder finder_;
};

} // namespace tape
