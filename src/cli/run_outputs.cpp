// The outputs of one run: what -f may replace, where each came from, and
// what their replacements could not keep.
#include "bkbin.h"

#include <algorithm>

RunOutputs::RunOutputs()
    : start_(OutputsPlacedSoFar().size()), warned_(start_)
{
}

WholeOutputRules RunOutputs::Rules(bool force, const std::optional<FileIdentity> &input) const
{
    WholeOutputRules rules(force);
    rules.keepOutputsPlacedSince = start_;
    rules.input = input;
    return rules;
}

bool RunOutputs::Holds(const OutputLook &look) const
{
    return WrittenThisRun(look, start_);
}

void RunOutputs::WrittenFrom(const std::string &input)
{
    sources_.resize(OutputsPlacedSoFar().size() - start_, input);
}

std::string RunOutputs::SourceOf(const FileIdentity &output) const
{
    const std::vector<PlacedOutput> &placed = OutputsPlacedSoFar();
    // The newest first: a name written twice was last written by the later input.
    for (std::size_t index = std::min(placed.size(), start_ + sources_.size()); index-- > start_;)
        if (placed[index].identity.SameFileAs(output))
            return sources_[index - start_];
    return "";
}

void RunOutputs::WarnOfReplacements(Diagnostics &diagnostics)
{
    const std::vector<PlacedOutput> &placed = OutputsPlacedSoFar();
    for (; warned_ < placed.size(); ++warned_)
        for (const std::string &warning : PlacementWarnings(placed[warned_].report))
            diagnostics.Warning(placed[warned_].target, warning);
}
