#pragma once

#include "Unit2.h"
#include "conversion_target.h"

#include <string>
#include <vector>

// What became of one file of convert or set-address, as bkbin saw it.
struct FileAttempt {
    std::string path;
    ConversionTarget target;
    ProcessOutcome outcome = ProcessOutcome::Failed;
    bool overwriteRefused = false;     // -f was missing and the output exists
    std::vector<std::string> logLines; // what ProcessFile logged for this file
};

// The plain English reason why a refused or skipped file did not succeed.
// The log line ProcessFile gave as its reason tells which check refused it.
std::string RefusalReason(const FileAttempt &attempt);

// The reason for a file whose handling failed with an I/O error.
std::string FailureReason(const FileAttempt &attempt, int ioCode, const std::string &message);
