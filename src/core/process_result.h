#pragma once

// What one ProcessFile call did, as a value: the front ends render it in
// their own words and never have to read the log or the file again.

#include "file_layer.h"

#include <cstdint>
#include <string>

// How the call ended. An I/O error leaves Failed.
enum class ProcessOutcome { Succeeded, Refused, Skipped, Failed };

// Why a call ended Refused. Each but OverwriteDeclined has its log line (RefusalLogLine).
enum class Refusal {
    None,
    EmptyName,         // the input path is empty
    InputNotFound,     // no regular file at the input path (see inputKind)
    InputTooLarge,     // the input is 64 KiB or more
    NotBkBin,          // the length field does not fit the file's size
    OutputProtected,   // the output is read-only, or its directory takes no files
    AddressTooLarge,   // the typed address is above 177777
    InputChanged,      // the input was rewritten after it was read; its new version stays
    OverwriteDeclined, // the output exists and replacing it was declined
    // The output is a file this run put in place, and the program side keeps
    // it (WindowSide::KeepsOutputOfThisRun).
    OutputWrittenThisRun,
};

// What the call does with its input, by the input's name and the mode.
enum class ConversionKind { PlainToBkBin, BkBinToPlain, SetAddress, Skipped };

// What was found at the input path.
enum class InputKind { Unknown, Regular, Missing, Directory, NotRegular, Unreachable };

// The step an I/O error interrupted.
enum class FileStep { None, OpenInput, ReadHeader, ReadData, WriteOutput };

struct ProcessResult {
    ProcessOutcome outcome = ProcessOutcome::Failed;
    Refusal refusal = Refusal::None;
    ConversionKind kind = ConversionKind::Skipped;

    InputKind inputKind = InputKind::Unknown;
    int inputSystemError = 0;   // the system's error number when the input path could not be looked at
    std::uint64_t inputSize = 0;
    bool headerRead = false;    // the address and length fields below were read
    std::uint16_t headerAddress = 0;
    std::uint16_t lengthField = 0;
    bool addressTyped = false;
    std::uint32_t typedAddress = 0; // as the answer gave it, possibly above 177777

    std::string outputPath;     // the file written, or that would have been
    std::uint64_t outputSize = 0;
    bool outputIsInput = false; // the output replaces the input itself
    int protection = 0;         // the attribute bits that protected the output
    OutputLink outputLink = OutputLink::None; // what the output's name was
    std::string outputTarget;   // where the output goes: the real path of a file a link names
    FileIdentity outputFound;   // the file that was at the output's name

    FileStep failedStep = FileStep::None;
    int ioCode = 0;             // the I/O error's code (in_out_error.h)
    int systemError = 0;        // and the system's own error number, 0 when there was none
};

// What is at an input path, looked at once: a regular file, or why not.
struct InputLook {
    InputKind kind = InputKind::Unknown;
    int systemError = 0; // the system's error number when the path could not be looked at
};
InputLook LookAtInput(const std::string &path);

// The log line that gives the reason of a refusal; empty for None,
// OverwriteDeclined and OutputWrittenThisRun, which log only the abort line.
const char *RefusalLogLine(Refusal refusal);
