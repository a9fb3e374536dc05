#include "hard_disk_edit.h"

#include "file_layer.h"
#include "hard_disk.h"
#include "in_out_error.h"
#include "whole_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace disk {
namespace {

constexpr std::size_t kCopyChunk = 1 << 20;

// Runs of changed blocks: [first, end) in bytes from the logical disk's start.
std::vector<std::pair<std::size_t, std::size_t>> ChangedRuns(std::span<const std::uint8_t> before,
                                                            std::span<const std::uint8_t> after)
{
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t at = 0; at < after.size(); at += kBlockSize) {
        const std::size_t length = std::min(kBlockSize, after.size() - at);
        if (std::memcmp(before.data() + at, after.data() + at, length) == 0)
            continue;
        if (!runs.empty() && runs.back().second == at)
            runs.back().second = at + length;
        else
            runs.push_back({at, at + length});
    }
    return runs;
}

// The whole image copied, the logical disk's bytes taken from `stored`.
void CopyWithLogicalDisk(InputFile &input, OutputFile &output, const LogicalDiskPlace &place,
                         std::span<const std::uint8_t> stored)
{
    std::vector<std::uint8_t> chunk(kCopyChunk);
    const std::uint64_t size = input.Size();
    for (std::uint64_t at = 0; at < size; at += chunk.size()) {
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - at));
        input.ReadAt(at, chunk.data(), length);
        const std::uint64_t from = std::max(at, place.offset);
        const std::uint64_t to = std::min(at + length, place.offset + stored.size());
        if (from < to)
            std::memcpy(chunk.data() + (from - at), stored.data() + (from - place.offset), static_cast<std::size_t>(to - from));
        output.Write(chunk.data(), length);
    }
}

// Why the logical disk may not be written, or Written when it may.
EditOutcome Writability(const LogicalDiskPlace &place)
{
    if (place.entry.writeProtected)
        return EditOutcome::LogicalDiskProtected;
    if (!place.entry.sound)
        return EditOutcome::LogicalDiskMisplaced;
    if (place.Cut())
        return EditOutcome::LogicalDiskCut;
    return EditOutcome::Written;
}

} // namespace

EditResult EditLogicalDisk(const std::string &path, unsigned number, const std::vector<EditStep> &steps,
                           ImageReplacement replacement, EditSteps together)
{
    // Writers of one image take turns, as they do for a floppy, so that two
    // edits of its logical disks both land, each on the other's.
    return EditImageFile(path, [&](InputFile &input, EditResult &result, bool &writing) {
        const FileIdentity asRead = input.Identity();
        const std::optional<HardDiskLayout> layout = ReadHardDiskLayout(input);
        result.detail = std::to_string(number);
        if (!layout) {
            result.outcome = EditOutcome::NotAHardDisk;
            return;
        }
        if (number >= layout->disks.size()) {
            result.outcome = EditOutcome::NoSuchLogicalDisk;
            return;
        }
        const LogicalDiskPlace &place = layout->disks[number];
        if (const EditOutcome refusal = Writability(place); refusal != EditOutcome::Written) {
            result.outcome = refusal;
            for (const DiskProblem &problem : layout->problems)
                if (problem.path == result.detail)
                    result.problems.push_back(problem);
            return;
        }
        DiskImage image = ReadLogicalDisk(input, place);
        const ImageBytes before(image.All());
        result = EditInMemory(image, steps, OpenDiskWriter, together);
        if (result.outcome != EditOutcome::Written)
            return;
        ImageBytes stored(image.All());
        InvertBytes(std::span<std::uint8_t>(stored.data(), stored.size()));
        writing = true;
        // Written whole first and flushed once when it is put in place.
        FileRewrite rewrite(path, DiskWrites::BeforeNaming);
        if (rewrite.Protected()) {
            result.outcome = EditOutcome::ImageProtected;
            return;
        }
        OutputFile &output = rewrite.NewFile();
        result.cloned = replacement == ImageReplacement::CloneWhereSupported && output.CloneOf(input);
        if (result.cloned) {
            for (const auto &[from, to] : ChangedRuns(before, image.All()))
                output.WriteAt(place.offset + from, stored.data() + from, to - from);
        } else {
            CopyWithLogicalDisk(input, output, place, stored);
        }
        // Closed before the new image takes its name: Windows renames
        // nothing over a file that is held open without sharing deletion.
        input.Close();
        if (!rewrite.ReplaceIfUnchanged(asRead))
            result.outcome = EditOutcome::ImageChanged;
    });
}

namespace {

// The logical disk's number at the head of a view's path, and the rest of it.
std::optional<std::pair<unsigned, std::string>> SplitViewPath(const std::string &path)
{
    const std::size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    if (head.empty() || head.size() > 3 || !std::all_of(head.begin(), head.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::pair<unsigned, std::string>(static_cast<unsigned>(std::stoul(head)),
                                            slash == std::string::npos ? "" : path.substr(slash + 1));
}

} // namespace

EditResult EditHardDiskView(const std::string &path, std::vector<EditStep> steps, EditSteps together)
{
    std::optional<unsigned> number;
    for (EditStep &step : steps) {
        const std::optional<std::pair<unsigned, std::string>> split = SplitViewPath(step.path);
        // Adding needs a directory; the rest need an entry inside a logical disk.
        const bool named = split && (step.kind == EditStepKind::Add || !split->second.empty());
        if (!named || (number && *number != split->first)) {
            EditResult refused;
            refused.outcome = EditOutcome::NoSuchLogicalDisk;
            refused.why = step.path.empty() ? Because(ReasonCode::EditNoLogicalDiskAtTop)
                                            : Because(ReasonCode::EditNoLogicalDiskFor, step.path);
            return refused;
        }
        number = split->first;
        step.path = split->second;
        // A rename or move stays inside the same logical disk.
        if (step.change.newPath) {
            const std::optional<std::pair<unsigned, std::string>> target = SplitViewPath(*step.change.newPath);
            if (!target || target->first != *number || target->second.empty()) {
                EditResult refused;
                refused.outcome = EditOutcome::NoSuchLogicalDisk;
                refused.why = Because(ReasonCode::EditNoLogicalDiskFor, *step.change.newPath);
                return refused;
            }
            step.change.newPath = target->second;
        }
    }
    if (!number) {
        EditResult nothing;
        nothing.outcome = EditOutcome::NothingChanged;
        return nothing;
    }
    return EditLogicalDisk(path, *number, steps, ImageReplacement::CloneWhereSupported, together);
}

} // namespace disk
