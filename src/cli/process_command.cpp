#include "process_command.h"

#include "Unit2.h"
#include "cli_window_side.h"
#include "exit_status.h"
#include "file_layer.h"
#include "in_out_error.h"

#include <ostream>

namespace {

// Unsets the window side on every way out, so that no dangling pointer stays behind.
struct InstalledWindowSide {
    explicit InstalledWindowSide(WindowSide *side) { SetWindowSide(side); }
    ~InstalledWindowSide() { SetWindowSide(nullptr); }
    InstalledWindowSide(const InstalledWindowSide &) = delete;
    InstalledWindowSide &operator=(const InstalledWindowSide &) = delete;
};

// Processes one file; true when it ended with the success line.
bool ProcessOneFile(const std::string &path, std::ostream &out, std::ostream &err)
{
    InputPath = path;
    try {
        ProcessFile();
    } catch (const EInOutError &error) {
        out.flush();
        err << "bkbin: " << path << ": " << error.what() << '\n';
        return false;
    }
    return LastProcessOutcome() == ProcessOutcome::Succeeded;
}

} // namespace

int RunProcessCommand(const CommandLine &line, std::ostream &out, std::ostream &err)
{
    CliWindowSide::Answers answers;
    answers.addressMode = line.command == CliCommand::SetAddress;
    answers.overwriteAllowed = line.force;
    answers.address = line.address;
    CliWindowSide side(answers, out, err);
    const InstalledWindowSide installed(&side);
    // Each output directory is flushed once, when the run ends.
    const DirectoryFlushBatch directoryFlushes;

    bool allSucceeded = true;
    for (const std::string &path : line.files) {
        // Every file is tried, whatever happened to the ones before it.
        if (!ProcessOneFile(path, out, err))
            allSucceeded = false;
    }
    out.flush();
    return allSucceeded ? kExitSuccess : kExitFileProblem;
}
