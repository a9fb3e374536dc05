#include "process_command.h"

#include "Unit2.h"
#include "cli_window_side.h"
#include "conversion_warnings.h"
#include "diagnostics.h"
#include "exit_status.h"
#include "file_layer.h"
#include "in_out_error.h"
#include "refusal_reason.h"

#include <ostream>

namespace {

// Unsets the window side on every way out, so that no dangling pointer stays behind.
struct InstalledWindowSide {
    explicit InstalledWindowSide(WindowSide *side) { SetWindowSide(side); }
    ~InstalledWindowSide() { SetWindowSide(nullptr); }
    InstalledWindowSide(const InstalledWindowSide &) = delete;
    InstalledWindowSide &operator=(const InstalledWindowSide &) = delete;
};

// Processes one file; true when it ended with the success line. Anything
// else is reported on standard error with its reason.
bool ProcessOneFile(const std::string &path, const CommandLine &line, CliWindowSide &side, Diagnostics &diagnostics)
{
    FileAttempt attempt;
    attempt.path = path;
    attempt.target = TargetFor(path, line.command == CliCommand::SetAddress);
    WarnBeforeConversion(path, attempt.target, line, diagnostics);

    side.StartFile();
    InputPath = path;
    try {
        ProcessFile();
    } catch (const EInOutError &error) {
        diagnostics.Problem(path, FailureReason(attempt, error.ErrorCode(), error.what()));
        return false;
    }
    attempt.outcome = LastProcessOutcome();
    if (attempt.outcome != ProcessOutcome::Succeeded) {
        attempt.overwriteRefused = side.OverwriteRefused();
        attempt.logLines = side.FileLog();
        diagnostics.Problem(path, RefusalReason(attempt));
        return false;
    }
    WarnAfterConversion(path, attempt.target, diagnostics);
    return true;
}

} // namespace

int RunProcessCommand(const CommandLine &line, std::ostream &out, std::ostream &err)
{
    Diagnostics diagnostics(out, err, line.quiet);
    CliWindowSide::Answers answers;
    answers.addressMode = line.command == CliCommand::SetAddress;
    answers.overwriteAllowed = line.force;
    answers.address = line.address;
    CliWindowSide side(answers, diagnostics.Log());
    const InstalledWindowSide installed(&side);
    // Each output directory is flushed once, when the run ends.
    const DirectoryFlushBatch directoryFlushes;

    bool allSucceeded = true;
    for (const std::string &path : line.files) {
        if (line.files.size() > 1)
            diagnostics.FileHeader(path);
        // Every file is tried, whatever happened to the ones before it.
        if (!ProcessOneFile(path, line, side, diagnostics))
            allSucceeded = false;
    }
    out.flush();
    return allSucceeded ? kExitSuccess : kExitFileProblem;
}
