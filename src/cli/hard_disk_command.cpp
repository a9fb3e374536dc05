// bkbin disk on BK hard disks. The container, the table and the volumes
// are the core's; this renders them and names each logical disk IMAGE@N.
#include "hard_disk_command.h"

#include "disk_check.h"
#include "disk_problems.h"
#include "in_out_error.h"
#include "json_text.h"
#include "logical_disk_name.h"

#include <cstdio>
#include <stdexcept>

namespace {

const char *const kPastTheEnd = "lies wholly past the end of the image: nothing of it can be read";

std::size_t FileCount(const disk::DiskCatalogue &catalogue)
{
    std::size_t count = 0;
    for (const disk::DiskEntry &entry : catalogue.entries)
        count += entry.type == disk::EntryType::File;
    return count;
}

std::string LayoutProblemsJson(const std::vector<disk::DiskProblem> &problems)
{
    std::string array = "[";
    for (const disk::DiskProblem &problem : problems)
        array += (array.size() > 1 ? ", " : "") + JsonObject()
                                                      .AddString("logical_disk", problem.path)
                                                      .AddString("kind", disk::ProblemKindName(problem.kind))
                                                      .AddString("text", problem.text)
                                                      .Text();
    return array + "]";
}

// A hard-disk image with every logical disk read.
struct WholeHardDisk {
    disk::HardDiskLayout layout;
    std::vector<disk::LogicalVolume> volumes;
};

// Nothing when path holds no hard disk, or, having said why, when the file fails.
std::optional<WholeHardDisk> ReadWholeHardDisk(const std::string &path, Diagnostics &diagnostics)
{
    std::optional<disk::HardDiskLayout> layout = HardDiskAt(path);
    if (!layout)
        return std::nullopt;
    try {
        InputFile input(path);
        std::vector<disk::LogicalVolume> volumes;
        for (const disk::LogicalDiskPlace &place : layout->disks)
            volumes.push_back(disk::ReadLogicalVolume(input, place));
        return WholeHardDisk{std::move(*layout), std::move(volumes)};
    } catch (const EInOutError &error) {
        diagnostics.Problem(path, error.what());
        return std::nullopt;
    }
}

std::string GeometryText(const disk::DriveGeometry &geometry)
{
    return std::to_string(geometry.cylinders) + " cylinders, " + std::to_string(geometry.heads) + " heads, " +
           std::to_string(geometry.sectors) + " sectors (" + std::to_string(geometry.Blocks()) + " blocks)";
}

std::string LogicalDiskJson(const disk::LogicalVolume &volume)
{
    const disk::LogicalDiskEntry &entry = volume.place.entry;
    JsonObject object;
    object.AddNumber("number", entry.number).AddNumber("start_block", static_cast<std::int64_t>(entry.firstBlock));
    object.AddNumber("cylinder", entry.Cylinder()).AddNumber("head", entry.Head());
    object.AddNumber("blocks", entry.blocks).AddBool("protected", entry.writeProtected);
    object.AddBool("cut", volume.place.Cut()).AddNumber("blocks_in_image", static_cast<std::int64_t>(volume.place.readable / disk::kBlockSize));
    if (volume.catalogue)
        object.AddString("system", volume.catalogue->systemName)
            .AddNumber("files", static_cast<std::int64_t>(FileCount(*volume.catalogue)));
    else
        object.AddNull("system").AddNull("files");
    return object.Text();
}

std::string LogicalDiskRow(const disk::LogicalVolume &volume)
{
    const disk::LogicalDiskEntry &entry = volume.place.entry;
    char row[96];
    std::snprintf(row, sizeof row, "  %3u %8llu %6u  %-4s %-4s %-12s %5s", entry.number,
                  static_cast<unsigned long long>(entry.firstBlock), static_cast<unsigned>(entry.blocks),
                  entry.writeProtected ? "yes" : "no", volume.place.Cut() ? "yes" : "no",
                  volume.catalogue ? volume.catalogue->systemName.c_str() : volume.place.readable == 0 ? "past the end" : "unknown",
                  volume.catalogue ? std::to_string(FileCount(*volume.catalogue)).c_str() : "-");
    return row;
}

} // namespace

std::optional<disk::HardDiskLayout> HardDiskAt(const std::string &path)
{
    if (LookAtInput(path).kind != InputKind::Regular)
        return std::nullopt;
    try {
        InputFile input(path);
        return disk::ReadHardDiskLayout(input);
    } catch (const EInOutError &) {
        return std::nullopt;
    }
}

std::optional<DiskRead> ReadNamedLogicalDisk(const std::string &operand, const std::string &path, unsigned number,
                                             Diagnostics &diagnostics)
{
    const InputLook look = LookAtInput(path);
    if (look.kind != InputKind::Regular) {
        diagnostics.Problem(path, InputKindReason(look.kind, look.systemError));
        return std::nullopt;
    }
    try {
        InputFile input(path);
        const std::optional<disk::HardDiskLayout> layout = disk::ReadHardDiskLayout(input);
        if (!layout) {
            diagnostics.Problem(operand, "not a hard-disk image, so it has no logical disk " + std::to_string(number));
            return std::nullopt;
        }
        if (number >= layout->disks.size()) {
            diagnostics.Problem(operand, "the partition table has no logical disk " + std::to_string(number) + " (it has " +
                                             std::to_string(layout->disks.size()) + ")");
            return std::nullopt;
        }
        if (layout->disks[number].readable == 0) {
            diagnostics.Problem(operand, kPastTheEnd);
            return std::nullopt;
        }
        disk::LogicalVolume volume = disk::ReadLogicalVolume(input, layout->disks[number]);
        for (const disk::DiskProblem &problem : layout->problems)
            if (problem.path == std::to_string(number))
                diagnostics.Warning(operand, problem.text);
        if (!volume.catalogue) {
            diagnostics.Problem(operand, EnglishText(disk::NoKnownSystem(volume.image.Size())));
            return std::nullopt;
        }
        return DiskRead{std::move(volume.image), std::move(*volume.catalogue)};
    } catch (const std::runtime_error &error) {
        diagnostics.Problem(path, error.what());
        return std::nullopt;
    }
}

bool HardDiskInfo(const std::string &path, JsonOutput &json, std::ostream &out, Diagnostics &diagnostics)
{
    const std::optional<WholeHardDisk> read = ReadWholeHardDisk(path, diagnostics);
    if (!read)
        return false;
    const auto &[layout, volumes] = *read;
    const disk::DriveGeometry &geometry = layout.table.geometry;
    if (json.Active()) {
        std::string disks = "[";
        for (const disk::LogicalVolume &volume : volumes)
            disks += (disks.size() > 1 ? ", " : "") + LogicalDiskJson(volume);
        JsonObject object;
        object.AddString("image", path).AddString("system", "hard disk");
        object.AddString("container", disk::ContainerKindName(layout.container.kind));
        object.AddNumber("size", static_cast<std::int64_t>(layout.fileSize));
        object.AddJson("geometry", JsonObject()
                                       .AddNumber("cylinders", geometry.cylinders)
                                       .AddNumber("heads", geometry.heads)
                                       .AddNumber("sectors", geometry.sectors)
                                       .Text());
        object.AddBool("truncated", layout.Truncated()).AddNumber("boot_drive", layout.table.bootDrive);
        object.AddNumber("checksum", layout.table.checksum);
        object.AddJson("logical_disks", disks + "]").AddJson("problems", LayoutProblemsJson(layout.problems));
        json.Add(object.Text());
        return true;
    }
    const disk::HddContainer &container = layout.container;
    out << path << ": hard disk, " << (container.kind == disk::ContainerKind::Hdi ? ".hdi image" : "raw image")
        << (container.model.empty() ? "" : " of \"" + container.model + "\"") << '\n'
        << "  geometry: " << GeometryText(geometry) << '\n';
    if (layout.Truncated())
        out << "  the image ends after " << layout.blocksInFile << " of them\n";
    out << "  logical disks: " << layout.disks.size() << ", boot drive " << layout.table.bootDrive << '\n'
        << "    N    start length  prot cut  system       files\n";
    for (const disk::LogicalVolume &volume : volumes)
        out << LogicalDiskRow(volume) << '\n';
    out << "  problems: " << (layout.problems.empty() ? "none" : std::to_string(layout.problems.size())) << '\n';
    for (const disk::DiskProblem &problem : layout.problems)
        diagnostics.Warning(path, problem.text);
    return true;
}

bool HardDiskList(const std::string &path, const EntryShown &show, Diagnostics &diagnostics)
{
    const std::optional<WholeHardDisk> read = ReadWholeHardDisk(path, diagnostics);
    if (!read)
        return false;
    const auto &[layout, volumes] = *read;
    bool whole = true;
    for (const disk::LogicalVolume &volume : volumes) {
        const std::string operand = disk::LogicalDiskOperand(path, volume.place.entry.number);
        if (volume.place.readable == 0) {
            diagnostics.Problem(operand, kPastTheEnd);
            whole = false;
            continue;
        }
        if (!volume.catalogue) {
            diagnostics.Problem(operand, EnglishText(disk::NoKnownSystem(volume.image.Size())));
            whole = false;
            continue;
        }
        for (disk::DiskEntry entry : volume.catalogue->entries) {
            entry.path = std::to_string(volume.place.entry.number) + "/" + entry.path;
            show(operand, entry);
        }
        for (const disk::DiskProblem &problem : volume.catalogue->problems)
            if (disk::LosesData(problem.kind)) {
                diagnostics.Problem(operand, problem.path.empty() ? problem.text : problem.path + ": " + problem.text);
                whole = false;
            }
    }
    return whole;
}
