#include "entry_extraction.h"

#include "disk_selection.h"

#include "file_layer.h"

#include <algorithm>

EntryExtractionPlan PlanEntryExtraction(const DiskDocument &document, std::size_t node,
                                        const std::vector<std::size_t> &entries, const std::string &destination,
                                        bool bkBin)
{
    const disk::DiskCatalogue &catalogue = document.Catalogue();
    std::vector<std::string> paths;
    for (const std::size_t entry : entries)
        paths.push_back(catalogue.entries.at(entry).path);
    disk::FileSelection selection = disk::SelectFiles(catalogue, paths);
    EntryExtractionPlan plan;
    plan.destination = destination;
    std::erase_if(selection.files, [&](std::size_t index) {
        if (catalogue.entries[index].cut)
            plan.cut.push_back(index);
        return catalogue.entries[index].cut;
    });
    plan.outputs = disk::PlanExtraction(catalogue, selection.files, !bkBin);

    // Every entry lies below the directory, so each planned path starts with
    // the directory's names: only directories are never numbered by the plan.
    const std::size_t depth = document.Tree().At(node).names.size();
    for (disk::PlannedOutput &planned : plan.outputs)
        planned.names.erase(planned.names.begin(), planned.names.begin() + static_cast<std::ptrdiff_t>(
                                                        std::min(depth, planned.names.size() - 1)));
    return plan;
}

std::vector<std::size_t> OutputsInTheWay(const EntryExtractionPlan &plan)
{
    std::vector<std::size_t> inTheWay;
    for (std::size_t index = 0; index < plan.outputs.size(); ++index) {
        const OutputLook look = LookAtOutput(disk::OutputPath(plan.destination, plan.outputs[index].names));
        if (!look.isDirectory && (look.exists || look.link != OutputLink::None))
            inTheWay.push_back(index);
    }
    return inTheWay;
}

EntryExtraction WriteEntryExtraction(const DiskDocument &document, const EntryExtractionPlan &plan,
                                     const std::vector<std::size_t> &replace)
{
    // Written in two runs, one that may replace and one that may not; the
    // results go back in the plan's order.
    std::vector<disk::PlannedOutput> runs[2];
    std::vector<std::size_t> positions[2];
    for (std::size_t index = 0; index < plan.outputs.size(); ++index) {
        const bool replacing = std::find(replace.begin(), replace.end(), index) != replace.end();
        runs[replacing].push_back(plan.outputs[index]);
        positions[replacing].push_back(index);
    }
    std::vector<disk::OutputResult> results(plan.outputs.size());
    for (const bool replacing : {false, true}) {
        if (runs[replacing].empty())
            continue;
        const std::vector<disk::OutputResult> written = disk::WriteExtraction(
            document.Image(), document.Catalogue(), runs[replacing], plan.destination, WholeOutputRules(replacing));
        for (std::size_t i = 0; i < written.size(); ++i)
            results[positions[replacing][i]] = written[i];
    }

    EntryExtraction extraction;
    for (const disk::PlannedOutput &planned : plan.outputs) {
        const std::string top = disk::OutputPath(plan.destination, {planned.names.front()});
        if (std::find(extraction.outputs.begin(), extraction.outputs.end(), top) == extraction.outputs.end())
            extraction.outputs.push_back(top);
    }
    for (const disk::OutputResult &result : results) {
        if (result.outcome == disk::OutputOutcome::Written)
            continue;
        extraction.failures.push_back(result);
        std::erase(extraction.outputs, result.path); // a file of the top level that is not there
    }
    return extraction;
}
