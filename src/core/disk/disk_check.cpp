/*
 * Adds to the problems a reader has already recorded the ones that show only when entries are
 * compared with each other: bytes claimed by two entries, and one path used twice. Both helpers
 * work from the catalogue alone and never touch the image bytes; CheckDisk puts their findings
 * after the reader's own. BlocksWriting then tells the problems that stop an edit from those that
 * may stay on the disk.
 */
#include "disk_check.h"

#include "disk_problems.h"

#include <algorithm>
#include <set>
#include <utility>

namespace disk {
namespace {

struct Claim {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::size_t entry = 0;
};

// Sorted by start, a claim that begins before the furthest end so far
// overlaps the claim that reaches there.
std::vector<DiskProblem> SharedBytes(const DiskCatalogue &catalogue)
{
    std::vector<Claim> claims;
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i)
        for (const Extent &extent : catalogue.entries[i].data)
            if (extent.length > 0)
                claims.push_back({extent.offset, extent.offset + extent.length, i});
    std::sort(claims.begin(), claims.end(), [](const Claim &a, const Claim &b) { return a.start < b.start; });
    std::vector<DiskProblem> problems;
    std::set<std::pair<std::size_t, std::size_t>> reported;
    // Points into claims, which must not grow or be reordered once this loop has begun.
    const Claim *furthest = nullptr;
    for (const Claim &claim : claims) {
        // Say A has bytes 0-100, B 10-20 and C 50-60. A stays the furthest, so B and C are each
        // reported against A; comparing neighbours alone would miss C. A claim starting at 100
        // only touches A and is no overlap. The set keeps two files that overlap in several
        // extents from being reported again in the same order.
        if (furthest && claim.start < furthest->end && claim.entry != furthest->entry &&
            reported.insert({furthest->entry, claim.entry}).second)
            problems.push_back(
                SharesBlocksWith(catalogue.entries[claim.entry].path, catalogue.entries[furthest->entry].path));
        if (!furthest || claim.end > furthest->end)
            furthest = &claim;
    }
    return problems;
}

// Entries of one directory with one name: only one of them can be named.
std::vector<DiskProblem> SameNames(const DiskCatalogue &catalogue)
{
    std::vector<DiskProblem> problems;
    std::set<std::string> seen;
    // Three entries at one path still give one problem: the second fails to enter seen and is
    // reported, the third is stopped here.
    std::set<std::string> reported;
    for (const DiskEntry &entry : catalogue.entries)
        if (!seen.insert(entry.path).second && reported.insert(entry.path).second)
            problems.push_back(NameTakenTwice(entry.path));
    return problems;
}

} // namespace

std::vector<DiskProblem> CheckDisk(const DiskCatalogue &catalogue)
{
    std::vector<DiskProblem> problems = catalogue.problems;
    for (const auto &found : {SharedBytes(catalogue), SameNames(catalogue)})
        problems.insert(problems.end(), found.begin(), found.end());
    return problems;
}

// Works by exception: a problem kind not named here blocks writing, so a newly added kind does too
// until it is listed.
bool BlocksWriting(const DiskProblem &problem)
{
    return problem.kind != ProblemKind::LostSpace && problem.kind != ProblemKind::UnsafeName &&
           problem.kind != ProblemKind::DuplicateName;
}

} // namespace disk
