#include "whole_output.h"

namespace {

// Why the output must not be written over what look found; nullopt when it may.
std::optional<WholeOutput> Forbidden(const OutputLook &look, const WholeOutputRules &rules)
{
    if (look.link == OutputLink::Untrusted)
        return WholeOutput::UntrustedLink;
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
    WholeOutputResult result;
    result.look = LookAtOutput(path);
    if (const auto forbidden = Forbidden(result.look, rules)) {
        result.ending = *forbidden;
        return result;
    }
    OutputFile file(result.look);
    writeContents(file);
    // Another writer may change the path while the file is written; with
    // replace asked for, the newest state of the path is replaced. A few
    // tries, so that a path that never stays still ends the run.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (file.PutInPlace(result.look) == Placement::Placed) {
            result.ending = WholeOutput::Written;
            return result;
        }
        if (!rules.replace) {
            result.ending = WholeOutput::Exists;
            return result;
        }
        result.look = LookAtOutput(path);
        if (const auto forbidden = Forbidden(result.look, rules)) {
            result.ending = *forbidden;
            return result;
        }
    }
    result.ending = WholeOutput::KeptChanging;
    return result;
}
