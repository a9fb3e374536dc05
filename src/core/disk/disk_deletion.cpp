/*
 * Works out a deletion from the catalogue alone and changes nothing. Each given path is either set
 * aside as missing or not empty, or adds its entries to one set of indexes shared by all the
 * paths, which is then put in order and turned into steps. Steps are made for the acceptable paths
 * even when others were set aside, so a caller has to ask Possible before carrying any of them
 * out.
 */
#include "disk_deletion.h"

#include "disk_selection.h"

#include <algorithm>
#include <set>

namespace disk {

DeletionPlan PlanDeletion(const DiskCatalogue &catalogue, const std::vector<std::string> &paths, bool recursive,
                          bool force)
{
    DeletionPlan plan;
    std::set<std::size_t> doomed;
    for (const std::string &given : paths) {
        const std::string path = NormalisedDiskPath(given);
        const auto self = std::find_if(catalogue.entries.begin(), catalogue.entries.end(),
                                       [&](const DiskEntry &entry) { return entry.path == path; });
        const auto below = EntriesBelow(catalogue, path);
        // The empty path, the top of the disk itself, is never taken as something to delete. The
        // path is kept as it was given, not as normalised.
        if (path.empty() || self == catalogue.entries.end() || !below) {
            plan.missing.push_back(given);
            continue;
        }
        const bool isDirectory = self->type == EntryType::Directory;
        if (isDirectory && !below->empty() && !recursive) {
            plan.notEmpty.push_back(path);
            continue;
        }
        // The count rests on the insertion into doomed, so a protected file is counted once, under
        // the first given path that covers it. Given USER and then USER/PAC, a protected PAC
        // counts for USER, and the second path adds no finding.
        ProtectedBelow found{path, isDirectory, 0};
        for (const std::size_t index : *below)
            if (catalogue.entries[index].type == EntryType::File && catalogue.entries[index].isProtected &&
                doomed.insert(index).second)
                ++found.count;
        // Has to come after the count: with these indexes already in the set, each insertion above
        // would fail and no protected file would be found.
        doomed.insert(below->begin(), below->end());
        doomed.insert(static_cast<std::size_t>(self - catalogue.entries.begin()));
        if (found.count > 0)
            plan.protectedFiles.push_back(found);
    }
    std::vector<std::size_t> order(doomed.begin(), doomed.end());
    // The sort key: 0 for a file, 1000 less the number of names in its path for anything else.
    // USER gets 999 and USER/PAC 998, so PAC goes before the directory that holds it. Files stay
    // in front as long as a path has fewer than 1000 names.
    const auto depth = [&](std::size_t index) {
        const DiskEntry &entry = catalogue.entries[index];
        return entry.type == EntryType::File ? 0 : 1000 - static_cast<int>(EntryNames(entry).size());
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depth(a) < depth(b); });
    for (const std::size_t index : order)
        plan.steps.push_back({EditStepKind::Delete, catalogue.entries[index].path, {}, force});
    return plan;
}

// The number is passed on only when there are several files; PlanDeletion records no finding with
// a count of 0.
Reason ProtectedReason(const ProtectedBelow &found)
{
    if (!found.isDirectory)
        return Because(ReasonCode::DeleteProtectedFile, found.path);
    return found.count == 1 ? Because(ReasonCode::DeleteOneProtectedBelow, found.path)
                            : Because(ReasonCode::DeleteProtectedBelow, found.path, found.count);
}

} // namespace disk
