#pragma once

// Why a file could not be read or written, as reasons from the catalogue:
// the same condition has the same words in every command and window.

#include "bkbin_format.h"
#include "in_out_error.h"
#include "process_result.h"
#include "typed_reason.h"
#include "whole_output.h"

#include <cstdint>
#include <string>
#include <vector>

struct PlacementReport;

// The system's error number errorNumber (errno), in the catalogue's words
// where it holds them, else in the system's.
Reason ErrnoReason(int errorNumber);
// What was found at a path that had to be a readable file.
Reason InputReason(InputKind kind, int systemError);
// An I/O error: the system's own words where it gave an error number.
Reason IoReason(const IoFailure &failure);
// Why a file named as BK-BIN is not one; sizeKnown false: "at least" the size.
Reason HeaderReason(HeaderProblem problem, std::uint64_t fileSize, std::uint16_t lengthField, bool sizeKnown = true);
// An input of limit bytes or more.
Reason InputTooLarge(std::uint64_t fileSize, std::uint64_t limit);
// Why a whole output was left unwritten; earlierInput: what this run wrote
// there, for WrittenThisRun. None for Written.
Reason UnwrittenReason(const WholeOutputResult &result, const std::string &outputPath, const std::string &earlierInput);
// Why a conversion of one file did not succeed (none for a success);
// earlierInput as for UnwrittenReason.
Reason ConversionReason(const ProcessResult &result, const std::string &earlierInput);
// A written BK-BIN file of kReadLimit bytes or more, which no reader takes back.
Reason ResultTooLargeReason(const std::string &outputPath, std::uint64_t size);
// What a replacement could not keep of the file it replaced.
std::vector<Reason> PlacementReasons(const PlacementReport &report);
// A temporary file a stopped writer left beside an image, removed or kept;
// shownPath: its path as the user sees it.
Reason StrayReason(bool removed, const std::string &shownPath);
