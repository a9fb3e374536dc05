#pragma once

#include "tape_format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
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

// Finds and reads the programs in a signal's half-periods, taken one at a
// time as the signal is read, in one pass.
//
// It reads them as the ROM does: it learns the speed from the pilot tone,
// pairs half-periods into periods from the marker's long period on (so
// polarity does not matter), and keeps following the speed on the "0"
// period that comes after every bit. The pilot search keeps only running
// sums; after a pilot tone the half-periods are kept until the longest
// program the 16-bit length field allows would be complete, or a pause ends
// the program, and are then read. So memory does not grow with the
// recording: at most kMaxProgramHalves lengths are held.
class ProgramFinder {
public:
    // The most half-periods a program takes after its pilot tone: the
    // marker ending the tone, the header's marker and 20 bytes, the data's
    // marker, 65,535 bytes and the checksum. A bit is two periods.
    static constexpr int kMaxMarkerZeros = 64; // "0" periods of a block marker
    static constexpr std::size_t kMaxProgramHalves =
        2 * (3 + 2 * (kMaxMarkerZeros + 4) + 16 * (kHeaderSize + 0xFFFF + 2));

    // sampleRate: of the samples the lengths are counted in.
    explicit ProgramFinder(double sampleRate);
    // Where the first half-period starts, in samples.
    void Start(double samples) { position_ = samples; }
    void Add(float halfSamples);
    TapeReadResult Finish();
    // What was found so far, when reading stops before the end.
    TapeReadResult TakeFound() { return std::move(found_); }

private:
    void Seek(float half);
    void RestartRun(double start);
    void StartProgram(double meanPeriod, double meanHalf, float half, double halfStart);
    void Collect(float half);
    void ReadCollected();
    double PositionOf(std::size_t collectedIndex) const;

    double sampleRate_;
    double nominalHalf_; // a "0" half-period at the ROM's own speed, in samples
    double position_ = 0; // where the next half-period starts

    // The pilot search: the run of even periods (sums of neighbouring
    // half-periods) that ends with the half-period before this one.
    bool havePrevious_ = false;
    float previous_ = 0;
    double previousStart_ = 0;
    double runStart_ = 0;
    std::size_t runCount_ = 0;
    double runSum_ = 0;
    int strays_ = 0;

    // The program after a pilot tone, not read yet.
    bool collecting_ = false;
    double pilotStart_ = 0;
    double zeroPeriod_ = 0;
    double programStart_ = 0; // where collected_[0] starts
    std::vector<float> collected_;

    // Half-periods searched again after a program was read from them.
    bool replaying_ = false;
    std::vector<float> replay_;
    std::size_t replayNext_ = 0;

    TapeReadResult found_;
};

} // namespace tape
