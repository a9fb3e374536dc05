#include "directory_snapshot.h"

#include "temp_dir.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

DirectorySnapshot TakeSnapshot(const fs::path &directory)
{
    DirectorySnapshot snapshot;
    for (const auto &entry : fs::directory_iterator(directory)) {
        const fs::file_status status = entry.symlink_status();
        EntryState state{status.type(), status.permissions(), {}};
        if (status.type() == fs::file_type::regular)
            state.bytes = ReadBytes(entry.path().string());
        snapshot[entry.path().filename().string()] = state;
    }
    return snapshot;
}

void PlaceEntry(const fs::path &path, Entry kind, const ByteString &bytes)
{
    switch (kind) {
    case Entry::Nothing: return;
    case Entry::File: WriteBytes(path.string(), bytes); return;
    case Entry::ReadOnlyFile:
        WriteBytes(path.string(), bytes);
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return;
    case Entry::Directory: fs::create_directory(path); return;
    case Entry::Fifo: ::mkfifo(path.c_str(), 0644); return;
    }
}

std::string DescribeDifferences(const DirectorySnapshot &expected, const DirectorySnapshot &actual)
{
    std::string report;
    for (const auto &[name, state] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end())
            report += "  missing: " + name + "\n";
        else if (!(found->second == state))
            report += "  changed: " + name + " (" + std::to_string(state.bytes.size()) + " bytes expected, " +
                      std::to_string(found->second.bytes.size()) + " found)\n";
    }
    for (const auto &[name, state] : actual)
        if (!expected.contains(name))
            report += "  left behind: " + name + "\n";
    return report;
}
