#pragma once

#include "tape_decoder.h"
#include "tape_format.h"
#include "wav_file.h"

#include <string>

// Whole recordings: a program written to a WAV file, and a WAV file read
// back into the programs it holds.
namespace tape {

inline constexpr int kDefaultSampleRate = 44100;
inline constexpr int kMinWriteRate = 22050;

// Writes the program as a 16-bit mono WAV file at path, replacing the file
// atomically (OutputFile). Raises EInOutError when the file cannot be written.
void WriteTapeWav(const std::string &path, const TapeProgram &program, int sampleRate);

struct TapeRecording {
    WavFormat format;
    TapeReadResult result;
};

// Reads every program in a WAV file's sound. Raises WavError for a file
// that is no readable WAV, EInOutError when the file cannot be read.
TapeRecording ReadTapeRecording(ByteSource &source, ChannelChoice channel);
TapeRecording ReadTapeWav(const std::string &path, ChannelChoice channel);

} // namespace tape
