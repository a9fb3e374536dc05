#include "entry_extraction.h"

#include "disk_selection.h"

#include <algorithm>

EntryExtraction ExtractEntries(const DiskDocument &document, std::size_t node,
                               const std::vector<std::size_t> &entries, const std::string &destination, bool bkBin)
{
    const disk::DiskCatalogue &catalogue = document.Catalogue();
    std::vector<std::string> paths;
    for (const std::size_t entry : entries)
        paths.push_back(catalogue.entries.at(entry).path);
    const disk::FileSelection selection = disk::SelectFiles(catalogue, paths);
    std::vector<disk::PlannedOutput> plan = disk::PlanExtraction(catalogue, selection.files, !bkBin);

    // Every entry lies below the directory, so each planned path starts with
    // the directory's names: only directories are never numbered by the plan.
    const std::size_t depth = document.Tree().At(node).names.size();
    EntryExtraction extraction;
    for (disk::PlannedOutput &planned : plan) {
        planned.names.erase(planned.names.begin(), planned.names.begin() + static_cast<std::ptrdiff_t>(
                                                        std::min(depth, planned.names.size() - 1)));
        const std::string top = disk::OutputPath(destination, {planned.names.front()});
        if (std::find(extraction.outputs.begin(), extraction.outputs.end(), top) == extraction.outputs.end())
            extraction.outputs.push_back(top);
    }
    const std::vector<disk::OutputResult> results =
        disk::WriteExtraction(document.Image(), catalogue, plan, destination, WholeOutputRules(false));
    for (const disk::OutputResult &result : results) {
        if (result.outcome == disk::OutputOutcome::Written)
            continue;
        extraction.failures.push_back(result);
        std::erase(extraction.outputs, result.path); // a file of the top level that is not there
    }
    return extraction;
}
