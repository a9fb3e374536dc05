#include "disk_selection.h"

#include <set>

namespace disk {

std::string NormalisedDiskPath(const std::string &path)
{
    std::string normal;
    for (char c : path) {
        if (c == '/' && (normal.empty() || normal.back() == '/'))
            continue;
        normal += c;
    }
    if (!normal.empty() && normal.back() == '/')
        normal.pop_back();
    return normal;
}

std::optional<std::vector<std::size_t>> EntriesBelow(const DiskCatalogue &catalogue, const std::string &path)
{
    const std::string wanted = NormalisedDiskPath(path);
    const std::string prefix = wanted + "/";
    std::vector<std::size_t> below;
    bool found = wanted.empty();
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
        const DiskEntry &entry = catalogue.entries[i];
        if (entry.path == wanted) {
            found = true;
            if (entry.type == EntryType::File)
                below.push_back(i);
        } else if (wanted.empty() || entry.path.compare(0, prefix.size(), prefix) == 0) {
            below.push_back(i);
        }
    }
    if (!found)
        return std::nullopt;
    return below;
}

FileSelection SelectFiles(const DiskCatalogue &catalogue, const std::vector<std::string> &paths)
{
    FileSelection selection;
    std::set<std::size_t> chosen;
    const std::vector<std::string> everything{""};
    for (const std::string &path : paths.empty() ? everything : paths) {
        const auto entries = EntriesBelow(catalogue, path);
        if (!entries) {
            selection.missing.push_back(path);
            continue;
        }
        for (const std::size_t index : *entries)
            if (catalogue.entries[index].type == EntryType::File)
                chosen.insert(index);
    }
    selection.files.assign(chosen.begin(), chosen.end());
    return selection;
}

} // namespace disk
