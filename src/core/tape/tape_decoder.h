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

// The lengths of a signal's half-periods, in samples: two bytes each, in
// 1/32 of a sample. The few longer than 2047 samples (pauses, never part of
// a program) keep their full length on the side, for the positions.
class HalfPeriods {
public:
    void Add(double samples);
    std::size_t size() const { return units_.size(); }
    // The length, or 2048 for anything longer.
    float operator[](std::size_t i) const { return static_cast<float>(units_[i]) * (1.0f / kScale); }
    double Exact(std::size_t i) const;

private:
    static constexpr float kScale = 32.0f;
    static constexpr std::uint16_t kLong = 0xFFFF;
    struct LongHalf {
        std::size_t index;
        double samples;
    };
    std::vector<std::uint16_t> units_;
    std::vector<LongHalf> long_;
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
    TapeReadResult Finish();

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
    double firstEdge_ = 0;
    std::uint64_t sampleIndex_ = 0;
    HalfPeriods halves_;
};

} // namespace tape
