#include "disk_extraction.h"

#include "file_reasons.h"
#include "bkbin_format.h"
#include "file_layer.h"
#include "file_names.h"
#include "whole_output.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

namespace disk {
namespace {

OutputResult Ended(OutputOutcome outcome, const std::string &path, const std::string &detail)
{
    OutputResult result;
    result.outcome = outcome;
    result.path = path;
    result.detail = detail;
    return result;
}

namespace fs = std::filesystem;

const std::string kBinSuffix = ".bin";

std::string SafeOrPlaceholder(const std::string &name)
{
    const std::string safe = SafeFileName(name);
    return safe.empty() ? "_" : safe;
}

bool EndsInBin(const std::string &name)
{
    return name.size() > kBinSuffix.size() &&
           AsciiLowerCase(name.substr(name.size() - kBinSuffix.size())) == kBinSuffix;
}

std::string JoinedKey(const std::vector<std::string> &names)
{
    std::string key;
    for (const std::string &name : names)
        key += "/" + name;
    return AsciiLowerCase(key); // NAME and name are one file on Windows
}

RawReason RawReasonFor(const DiskEntry &entry, bool raw)
{
    if (raw)
        return RawReason::Asked;
    if (!entry.address)
        return RawReason::NoAddress;
    if (entry.size >= kReadLimit)
        return RawReason::TooLarge;
    return RawReason::None;
}

fs::path FsPath(const std::string &utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// Makes and opens the output's directories below the destination, each
// relative to the one above it and never through a symbolic link, so that
// nothing is written outside the destination whatever happens to the paths
// on the way while the run goes on.
class DirectoryMaker {
public:
    explicit DirectoryMaker(std::string destination)
        : destination_(std::move(destination)), root_(HoldNamedDirectory(destination_))
    {
    }

    // The directory the output goes into, held open; or what stands in the way.
    struct Prepared {
        std::shared_ptr<const HeldDirectory> directory;
        OutputResult refusal;
    };
    Prepared Prepare(const std::vector<std::string> &names)
    {
        std::shared_ptr<const HeldDirectory> directory = root_;
        std::vector<std::string> path;
        for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            path.push_back(names[i]);
            const std::string key = JoinedKey(path);
            if (const auto held = held_.find(key); held != held_.end()) {
                directory = held->second;
                continue;
            }
            const DirectoryBeneath opened = OpenDirectoryBeneath(directory, names[i], true);
            const std::string shown = OutputPath(destination_, path);
            switch (opened.outcome) {
            case BeneathOutcome::Opened: break;
            case BeneathOutcome::Link: return {nullptr, Ended(OutputOutcome::LinkInPath, shown, shown)};
            case BeneathOutcome::NotDirectory: return {nullptr, Ended(OutputOutcome::NotDirectory, shown, shown)};
            case BeneathOutcome::Failed:
                return {nullptr, Ended(OutputOutcome::Failed, shown,
                                       std::error_code(opened.systemError, std::generic_category()).message())};
            }
            // Only a few are kept open: the plan goes directory by directory,
            // and a disk of many directories must not use up the descriptors.
            if (held_.size() >= std::min<std::size_t>(32, OpenFilesBudget() / 2))
                held_.clear();
            directory = held_.emplace(key, opened.directory).first->second;
        }
        return {directory, Ended(OutputOutcome::Written, "", "")};
    }

private:
    std::string destination_;
    std::shared_ptr<const HeldDirectory> root_;
    std::map<std::string, std::shared_ptr<const HeldDirectory>> held_;
};

OutputResult FromWhole(const std::string &path, const WholeOutputResult &whole)
{
    const OutputOutcome outcome = whole.ending == WholeOutput::Written           ? OutputOutcome::Written
                                  : whole.ending == WholeOutput::Exists          ? OutputOutcome::Exists
                                  : whole.ending == WholeOutput::LinkNotFollowed ? OutputOutcome::LinkInPath
                                                                                 : OutputOutcome::Unwritten;
    OutputResult result = Ended(outcome, path, outcome == OutputOutcome::LinkInPath ? path : "");
    result.whole = whole;
    // The result outlives the run's batches: it must not hold the output's directory open.
    result.whole.look.place.reset();
    return result;
}

OutputResult FromFailure(const std::string &path, const IoFailure &failure)
{
    OutputResult result = Ended(OutputOutcome::Failed, path, "");
    result.failure = failure;
    return result;
}

// Writes one output into the group; its result when that is known already,
// nothing when it waits for the group to put it in place. Its name is
// looked up in the directory held for it, and a link there is never followed.
std::optional<OutputResult> StartOne(WholeOutputGroup &group, const DiskImage &image, const DiskEntry &entry,
                                     const PlannedOutput &planned, const std::string &path,
                                     const WholeOutputRules &rules)
{
    const OutputLook look = LookAtOutput(path, rules.directory, false);
    if (look.link == OutputLink::NotFollowed)
        return Ended(OutputOutcome::LinkInPath, path, path);
    if (look.isDirectory)
        return Ended(OutputOutcome::IsDirectory, path, "");
    const std::vector<std::uint8_t> data = ReadFileData(image, entry);
    std::uint8_t header[kBkBinHeaderSize];
    WriteLe16(entry.address.value_or(0), header);
    WriteLe16(static_cast<std::uint16_t>(data.size()), header + 2);
    const bool bkBin = planned.form == OutputForm::BkBin;
    try {
        const std::span<const std::uint8_t> head(header, bkBin ? kBkBinHeaderSize : 0);
        if (const auto decided = group.Add(path, rules, head, data))
            return FromWhole(path, *decided);
        return std::nullopt;
    } catch (const EInOutError &error) {
        return FromFailure(path, FailureOf(error));
    }
}

// Outputs that wait for the disk together: enough to wait once for a whole
// disk's worth of small files, few enough that their files and directories
// held open stay well within the system's limit.
std::size_t OutputsPerFlush()
{
    return std::min<std::size_t>(128, OpenFilesBudget());
}

} // namespace

Reason RawReasonWarning(RawReason reason)
{
    switch (reason) {
    case RawReason::TooLarge: return Because(ReasonCode::RawTooLarge);
    case RawReason::NoAddress: return Because(ReasonCode::RawNoAddress);
    case RawReason::None:
    case RawReason::Asked:
        break;
    }
    return {};
}

std::vector<PlannedOutput> PlanExtraction(const DiskCatalogue &catalogue, const std::vector<std::size_t> &files, bool raw)
{
    std::vector<PlannedOutput> plan;
    std::set<std::string> directoryKeys;
    for (const std::size_t index : files) {
        PlannedOutput planned;
        planned.entry = index;
        for (const std::string &name : EntryNames(catalogue.entries[index]))
            planned.names.push_back(SafeOrPlaceholder(name));
        for (std::size_t depth = 1; depth < planned.names.size(); ++depth)
            directoryKeys.insert(JoinedKey({planned.names.begin(), planned.names.begin() + depth}));
        plan.push_back(std::move(planned));
    }
    std::set<std::string> fileKeys;
    // Where the numbering of each name goes on: every lower number is taken
    // already, so a catalogue of thousands of one name is numbered in one pass.
    std::map<std::string, int> nextNumber;
    for (PlannedOutput &planned : plan) {
        const DiskEntry &entry = catalogue.entries[planned.entry];
        planned.rawReason = RawReasonFor(entry, raw);
        planned.form = planned.rawReason == RawReason::None ? OutputForm::BkBin : OutputForm::Raw;
        std::string stem = planned.names.back();
        std::string suffix;
        if (planned.form == OutputForm::BkBin) {
            suffix = EndsInBin(stem) ? stem.substr(stem.size() - kBinSuffix.size()) : kBinSuffix;
            if (EndsInBin(stem))
                stem.resize(stem.size() - kBinSuffix.size());
        }
        planned.names.back() = stem + '\0' + suffix;
        int &number = nextNumber[JoinedKey(planned.names)];
        for (number = std::max(number, 1);; ++number) {
            planned.names.back() = NumberedName(stem, number > 1 ? number : 0, suffix);
            const std::string key = JoinedKey(planned.names);
            if (!directoryKeys.count(key) && fileKeys.insert(key).second)
                break;
        }
    }
    return plan;
}

std::string OutputPath(const std::string &destination, const std::vector<std::string> &names)
{
    std::string path = destination;
    for (const std::string &name : names)
        path += (path.empty() || IsPathSeparator(path.back()) ? "" : "/") + name;
    return path;
}

Reason OutputReason(const OutputResult &result)
{
    switch (result.outcome) {
    case OutputOutcome::Written:
    case OutputOutcome::Exists:
    case OutputOutcome::Unwritten:
        break;
    case OutputOutcome::NotDirectory: return Because(ReasonCode::OutputNotDirectory, result.detail);
    case OutputOutcome::LinkInPath: return Because(ReasonCode::OutputLinkInPath, result.detail);
    case OutputOutcome::IsDirectory: return Because(ReasonCode::OutputIsDirectory, result.path);
    case OutputOutcome::Failed: return Because(ReasonCode::OutputFailed, result.path, result.detail); // a directory the system refused
    }
    return {};
}

Reason ExtractionFailure(const OutputResult &result)
{
    if (result.outcome == OutputOutcome::Exists || result.outcome == OutputOutcome::Unwritten)
        return UnwrittenReason(result.whole, result.path, "");
    if (result.failure.ioCode)
        return IoReason(result.failure);
    return OutputReason(result);
}

bool IsDestinationDirectory(const std::string &destination)
{
    std::error_code error;
    return fs::is_directory(FsPath(destination), error);
}

bool IsDestinationMissing(const std::string &destination)
{
    std::error_code error;
    return fs::symlink_status(FsPath(destination), error).type() == fs::file_type::not_found;
}

int MakeDestination(const std::string &destination)
{
    std::error_code error;
    fs::create_directories(FsPath(destination), error);
    return error.value();
}

std::vector<OutputResult> WriteExtraction(const DiskImage &image, const DiskCatalogue &catalogue,
                                          const std::vector<PlannedOutput> &plan, const std::string &destination,
                                          const WholeOutputRules &rules)
{
    DirectoryFlushBatch flushOnceAtTheEnd;
    const std::size_t outputsPerFlush = OutputsPerFlush();
    DirectoryMaker directories(destination);
    std::vector<OutputResult> results(plan.size());
    WholeOutputGroup group;
    std::vector<std::size_t> waiting; // positions in results of the group's outputs
    const auto finishGroup = [&] {
        const std::vector<WholeOutputGroup::Ending> endings = group.Finish();
        for (std::size_t i = 0; i < endings.size(); ++i) {
            OutputResult &result = results[waiting[i]];
            result = endings[i].failure.ioCode != 0 ? FromFailure(result.path, endings[i].failure)
                                                    : FromWhole(result.path, endings[i].whole);
        }
        waiting.clear();
    };
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlannedOutput &planned = plan[i];
        DirectoryMaker::Prepared prepared = directories.Prepare(planned.names);
        if (!prepared.directory) {
            results[i] = std::move(prepared.refusal);
            continue;
        }
        const std::string path = OutputPath(destination, planned.names);
        WholeOutputRules below = rules;
        below.directory = std::move(prepared.directory);
        below.followLinks = false;
        if (auto decided = StartOne(group, image, catalogue.entries[planned.entry], planned, path, below)) {
            results[i] = std::move(*decided);
            continue;
        }
        results[i].path = path;
        waiting.push_back(i);
        if (waiting.size() >= outputsPerFlush)
            finishGroup();
    }
    finishGroup();
    return results;
}

} // namespace disk
