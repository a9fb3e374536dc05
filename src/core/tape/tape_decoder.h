#pragma once

#include "tape_format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tape {

struct DecodedProgram {
    TapeProgram program;
    std::uint16_t storedChecksum = 0;
    bool checksumGood = false;
    double positionSeconds = 0; // where its pilot tone starts
};

// A place where a program started but could not be read to its end.
struct TapeReadFailure {
    double positionSeconds = 0;
    std::string reason;
};

struct TapeReadResult {
    std::vector<DecodedProgram> programs;
    std::vector<TapeReadFailure> failures;
};

// Finds and reads every program in a recording.
//
// The samples are taken a block at a time and turned at once into the
// lengths of the signal's half-periods, which is all the reading needs:
// a high-pass filter takes away any DC offset, and a zero crossing counts
// only once the signal has gone on to a third of its recent peak on the
// other side, so noise and a changing level move no edge. Finish() then
// reads the half-periods as the ROM does: it learns the speed from the
// pilot tone, pairs half-periods into periods from the marker's long period
// on (so polarity does not matter), and keeps following the speed on the
// "0" period that comes after every bit.
class TapeDecoder {
public:
    explicit TapeDecoder(double sampleRate);
    void AddSamples(const float *samples, std::size_t count);
    TapeReadResult Finish() const;

private:
    double sampleRate_;
    float dcPoleFactor_;
    float envelopeDecay_;
    float previousInput_ = 0;
    float filtered_ = 0;
    float envelope_ = 0;
    int side_ = 0;                 // +1 above, -1 below the threshold band, 0 not yet known
    double crossing_ = 0;          // where the signal last crossed zero
    double lastEdge_ = -1;         // the last confirmed edge, -1 before the first
    double firstEdge_ = 0;
    std::uint64_t sampleIndex_ = 0;
    std::vector<float> halves_; // half-period lengths in samples
};

} // namespace tape
