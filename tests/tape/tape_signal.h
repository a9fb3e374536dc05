#pragma once

#include "tape_format.h"

#include <cstdint>
#include <string>
#include <vector>

// Signals for the tape tests: the encoder's output as samples, the faults of
// real recordings applied to it, and WAV files built around samples.
namespace tape_test {

using Samples = std::vector<float>;

tape::TapeProgram Program(const std::string &name, std::vector<std::uint8_t> data, std::uint16_t address = 01000);
std::vector<std::uint8_t> EveryByteValue();

// The encoder's recording of the program, full scale 1.0.
Samples Render(const tape::TapeProgram &program, int sampleRate);
// The same for periods made or changed by a test.
Samples RenderPeriods(const std::vector<std::uint16_t> &periods, int sampleRate);

// The same sound at another rate (band-limited, so nothing folds back).
Samples Resample(const Samples &in, double inRate, double outRate);
// Played factor times as fast: a tape running too fast or too slow.
Samples ChangeSpeed(const Samples &in, double factor);
// Speed wandering slowly by up to depth (0.03 = 3%) around nominal.
Samples Wobble(const Samples &in, double depth, double periodSamples);
Samples Scale(Samples in, float gain, float offset = 0);
// White noise at snrDb below the signal's power.
Samples AddNoise(Samples in, double snrDb, unsigned seed = 7);

// A WAV file of interleaved samples.
std::vector<std::uint8_t> WavBytes(const Samples &interleaved, int channels, int sampleRate, int bits, bool isFloat = false);

} // namespace tape_test
