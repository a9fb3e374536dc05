#include "whole_output.h"

#include <utility>

namespace {

// Why the output must not be written over what look found; nullopt when it may.
std::optional<WholeOutput> Forbidden(const OutputLook &look, const WholeOutputRules &rules)
{
    if (look.link == OutputLink::Untrusted)
        return WholeOutput::UntrustedLink;
    if (look.link == OutputLink::NotFollowed)
        return WholeOutput::LinkNotFollowed;
    if (look.exists && rules.input && look.identity.SameFileAs(*rules.input))
        return WholeOutput::IsInput;
    if (rules.keepOutputsPlacedSince && WrittenThisRun(look, *rules.keepOutputsPlacedSince))
        return WholeOutput::WrittenThisRun;
    if (look.exists && !rules.replace)
        return WholeOutput::Exists;
    // A dangling link that would make the file in another directory needs
    // the same permission as an existing file.
    if (look.link == OutputLink::DanglingElsewhere && !rules.replace)
        return WholeOutput::DanglingElsewhere;
    return std::nullopt;
}

// Where an output stands between its bytes and its name.
struct PreparedOutput {
    WholeOutputResult result;
    std::unique_ptr<OutputFile> file; // null when the ending is decided already
};

PreparedOutput PrepareOutput(const std::string &path, const WholeOutputRules &rules, DiskWrites diskWrites,
                             const std::function<void(OutputFile &)> &writeContents)
{
    PreparedOutput prepared;
    prepared.result.look = LookAtOutput(path, rules.directory, rules.followLinks);
    if (const auto forbidden = Forbidden(prepared.result.look, rules)) {
        prepared.result.ending = *forbidden;
        return prepared;
    }
    prepared.file = std::make_unique<OutputFile>(prepared.result.look, diskWrites);
    writeContents(*prepared.file);
    return prepared;
}

// Puts a written output in place. Another writer may change the path while
// the file is written; with replace asked for, the newest state of the path
// is replaced. A few tries, so that a path that never stays still ends the run.
WholeOutputResult PlaceOutput(const std::string &path, const WholeOutputRules &rules, PreparedOutput &prepared)
{
    WholeOutputResult &result = prepared.result;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (prepared.file->PutInPlace(result.look) == Placement::Placed) {
            result.ending = WholeOutput::Written;
            return result;
        }
        if (!rules.replace) {
            result.ending = WholeOutput::Exists;
            return result;
        }
        result.look = LookAtOutput(path, rules.directory, rules.followLinks);
        if (const auto forbidden = Forbidden(result.look, rules)) {
            result.ending = *forbidden;
            return result;
        }
    }
    result.ending = WholeOutput::KeptChanging;
    return result;
}

} // namespace

WholeOutputResult WriteWholeOutput(const std::string &path, const WholeOutputRules &rules,
                                   std::span<const std::uint8_t> head, std::span<const std::uint8_t> data)
{
    return WriteWholeOutputWith(path, rules, [&](OutputFile &file) {
        file.Write(head.data(), head.size(), data.data(), data.size());
    });
}

WholeOutputResult WriteWholeOutputWith(const std::string &path, const WholeOutputRules &rules,
                                       const std::function<void(OutputFile &)> &writeContents)
{
    PreparedOutput prepared = PrepareOutput(path, rules, DiskWrites::AsWritten, writeContents);
    if (!prepared.file)
        return prepared.result;
    return PlaceOutput(path, rules, prepared);
}

struct WholeOutputGroup::Pending {
    std::string path;
    WholeOutputRules rules;
    PreparedOutput prepared;
};

WholeOutputGroup::WholeOutputGroup() = default;
WholeOutputGroup::~WholeOutputGroup() = default;

std::optional<WholeOutputResult> WholeOutputGroup::Add(const std::string &path, const WholeOutputRules &rules,
                                                       std::span<const std::uint8_t> head,
                                                       std::span<const std::uint8_t> data)
{
    PreparedOutput prepared = PrepareOutput(path, rules, DiskWrites::BeforeNaming, [&](OutputFile &file) {
        file.Write(head.data(), head.size(), data.data(), data.size());
    });
    if (!prepared.file)
        return prepared.result;
    pending_.push_back(std::make_unique<Pending>(Pending{path, rules, std::move(prepared)}));
    return std::nullopt;
}

std::vector<WholeOutputGroup::Ending> WholeOutputGroup::Finish()
{
    // Every file goes to the disk before any gets its name: the disk is
    // waited for once, and a crash leaves no name on a file not yet whole.
    std::vector<OutputFile *> files;
    for (const auto &pending : pending_)
        files.push_back(pending->prepared.file.get());
    OutputFile::FlushTogether(files);
    std::vector<Ending> endings(pending_.size());
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        try {
            pending_[i]->prepared.file->Flush();
        } catch (const EInOutError &error) {
            endings[i].failure = FailureOf(error);
        }
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const auto &pending = pending_[i];
        Ending &ending = endings[i];
        ending.whole = pending->prepared.result;
        if (ending.failure.ioCode != 0)
            continue;
        try {
            ending.whole = PlaceOutput(pending->path, pending->rules, pending->prepared);
        } catch (const EInOutError &error) {
            ending.whole = pending->prepared.result;
            ending.failure = FailureOf(error);
        }
        pending->prepared.file.reset(); // closes it, and lets go of its directory
    }
    pending_.clear();
    return endings;
}
