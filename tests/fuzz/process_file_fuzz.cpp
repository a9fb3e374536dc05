// Feeds random names, contents, modes and answers through ProcessFile in a
// fresh directory and checks every run against what it must give: the
// outcome, the questions asked, the output byte for byte, every other file
// untouched and nothing left behind.
#include "Unit2.h"
#include "directory_snapshot.h"
#include "expected_outcome.h"
#include "fuzz_scenario.h"
#include "in_out_error.h"
#include "scripted_window_side.h"
#include "temp_dir.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char *OutcomeName(ProcessOutcome outcome)
{
    switch (outcome) {
    case ProcessOutcome::Succeeded: return "succeeded";
    case ProcessOutcome::Refused: return "refused";
    case ProcessOutcome::Skipped: return "skipped";
    case ProcessOutcome::Failed: return "failed";
    }
    return "?";
}

[[noreturn]] void Fail(const Scenario &scenario, const std::string &what, const ScriptedWindowSide &side)
{
    std::fprintf(stderr, "ProcessFile misbehaved: %s\n  name '%s', %zu bytes, %s mode\n", what.c_str(),
                 scenario.name.c_str(), scenario.content.size(), scenario.addressMode ? "address" : "conversion");
    for (const std::string &line : side.log)
        std::fprintf(stderr, "  log: %s\n", line.c_str());
    std::abort();
}

std::string InputPathFor(const Scenario &scenario, const TempDir &dir)
{
    switch (scenario.pathForm) {
    case Scenario::PathForm::Full: return dir.file(scenario.name);
    case Scenario::PathForm::EndsInSeparator: return dir.path().string() + "/";
    case Scenario::PathForm::Empty: break;
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Scenario scenario = DecodeScenario(data, size);
    const Expectation expected = Expect(scenario);

    TempDir dir;
    PlaceEntry(dir.file(scenario.name), scenario.input, scenario.content);
    const std::string outputName = ExpectedOutputName(scenario);
    if (!outputName.empty() && outputName != scenario.name)
        PlaceEntry(dir.file(outputName), scenario.obstacle, scenario.obstacleContent);
    const DirectorySnapshot before = TakeSnapshot(dir.path());

    ScriptedWindowSide side;
    side.addressMode = scenario.addressMode;
    side.overwriteAnswers = {scenario.overwriteRefused};
    side.addressAnswers = {scenario.typedAddress};
    SetWindowSide(&side);
    InputPath = InputPathFor(scenario, dir);
    bool raised = false;
    try {
        ProcessFile();
    } catch (const EInOutError &error) {
        raised = true;
        if (std::string(error.what()).empty())
            Fail(scenario, "an I/O error without a message", side);
    } catch (const std::exception &error) {
        Fail(scenario, std::string("unexpected exception: ") + error.what(), side);
    }
    SetWindowSide(nullptr);

    const ProcessOutcome outcome = LastProcessOutcome();
    if (outcome != expected.outcome || raised != (expected.outcome == ProcessOutcome::Failed))
        Fail(scenario, std::string(OutcomeName(outcome)) + ", expected " + OutcomeName(expected.outcome), side);
    if (side.overwriteQuestions != (expected.overwriteAsked ? 1 : 0))
        Fail(scenario, "overwrite question asked " + std::to_string(side.overwriteQuestions) + " times", side);
    const std::vector<std::string> defaults =
        expected.addressDefault ? std::vector<std::string>{*expected.addressDefault} : std::vector<std::string>{};
    if (side.addressDefaults != defaults)
        Fail(scenario, "address questions differ from the expected ones", side);
    if (!raised && (side.log.empty() || side.log.back() != expected.lastLine))
        Fail(scenario, "last log line should be '" + expected.lastLine + "'", side);

    DirectorySnapshot after = TakeSnapshot(dir.path());
    DirectorySnapshot wanted = before;
    if (outcome == ProcessOutcome::Succeeded) {
        EntryState &output = wanted[expected.outputName];
        output.type = std::filesystem::file_type::regular;
        output.bytes = expected.output;
        if (!before.contains(expected.outputName) && after.contains(expected.outputName))
            output.permissions = after[expected.outputName].permissions; // a new file's mode is the umask's
    }
    if (after != wanted)
        Fail(scenario, "directory differs:\n" + DescribeDifferences(wanted, after), side);
    return 0;
}
