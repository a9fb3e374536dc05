// One write into a logical disk of a hard-disk image, the new image made by
// cloning the old and writing the changed sectors, against copying the whole
// image: both on fresh, flushed copies of the same image in the same
// directory, interleaved, wall-clock medians, and the median of the ratios
// within each round.
// Usage: hard_disk_write_bench IMAGE RUNS (the copies go beside IMAGE)
#include "disk/hard_disk_edit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A copy of the image that has been flushed, as an image lying on the disk would be.
void FreshCopy(const std::string &from, const std::string &to)
{
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    const int fd = ::open(to.c_str(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
}

double TimedEdit(const std::string &image, disk::ImageReplacement replacement, unsigned round, bool &cloned)
{
    std::vector<std::uint8_t> data(2000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 7 + round);
    const std::vector<disk::EditStep> steps = {{disk::EditStepKind::Add, "", {"BENCH.BIN", 01000, data}, true}};
    const auto start = std::chrono::steady_clock::now();
    const disk::EditResult result = disk::EditLogicalDisk(image, 0, steps, replacement);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.outcome != disk::EditOutcome::Written) {
        std::fprintf(stderr, "%s: not written: %s\n", image.c_str(), disk::EditOutcomeText(result).c_str());
        std::exit(1);
    }
    cloned = result.cloned;
    return seconds;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: hard_disk_write_bench IMAGE RUNS\n");
        return 2;
    }
    const std::string image = argv[1];
    const int runs = std::atoi(argv[2]);
    const std::string copy = image + ".bench-copy";
    std::vector<double> cloneTimes, copyTimes, ratios;
    bool anyCloned = false;
    for (int round = 0; round < runs; ++round) {
        // Which goes first alternates, so that the flushing of one run's
        // fresh copy weighs on both sides alike.
        for (int side = 0; side < 2; ++side) {
            bool cloned = false;
            const bool cloning = (side + round) % 2 == 0;
            FreshCopy(image, copy);
            const double seconds = TimedEdit(
                copy, cloning ? disk::ImageReplacement::CloneWhereSupported : disk::ImageReplacement::Copy, round, cloned);
            (cloning ? cloneTimes : copyTimes).push_back(seconds);
            anyCloned = anyCloned || cloned;
        }
        ratios.push_back(copyTimes.back() / cloneTimes.back());
    }
    std::filesystem::remove(copy);
    std::printf("| %s (%ju bytes) | %.2f ms | %.2f ms | %.1fx |%s\n", std::filesystem::path(image).filename().c_str(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(image)), Median(copyTimes) * 1e3,
                Median(cloneTimes) * 1e3, Median(ratios), anyCloned ? "" : " (cloning unsupported here: both copied)");
    return 0;
}
