#pragma once

#include "tape_decoder.h"
#include "tape_format.h"
#include "wav_file.h"
#include "whole_output.h"

#include <optional>
#include <string>

// Whole recordings: a program written to a WAV file, and a WAV file read
// back into the programs it holds.
namespace tape {

inline constexpr int kDefaultSampleRate = 44100;
inline constexpr int kMinWriteRate = 22050;

struct WrittenRecording {
    WholeOutputResult output;
    double seconds = 0; // the length of the sound
};

// Writes the program as a 16-bit mono WAV file at path, put in place whole.
// What path may hold and be replaced is as the rules say (see
// WriteWholeOutput). Raises EInOutError when the file cannot be written.
WrittenRecording WriteTapeWav(const std::string &path, const TapeProgram &program, int sampleRate,
                              const WholeOutputRules &rules);

// How far the sound was read.
enum class RecordingRead {
    Whole,
    MemoryRanOut, // stopped early; the result holds what was found before
};

struct TapeRecording {
    WavFormat format;
    TapeReadResult result;
    RecordingRead read = RecordingRead::Whole;
    std::optional<FileIdentity> identity; // of the file read, by ReadTapeWav
};

// Reads every program in a WAV file's sound. Raises WavError for a file
// that is no readable WAV, EInOutError when the file cannot be read. Memory
// that runs out is no exception: the recording says so, and the caller goes
// on with its next file.
TapeRecording ReadTapeRecording(ByteSource &source, ChannelChoice channel);
TapeRecording ReadTapeWav(const std::string &path, ChannelChoice channel);

} // namespace tape
