#include "disk_tree.h"

#include <map>

DiskTree::DiskTree(const disk::DiskCatalogue &catalogue)
    : nodes_(1)
{
    // A directory comes before what it holds, so a parent is always known
    // when its contents arrive; an entry whose parent is missing stays at the top.
    std::map<std::vector<std::string>, std::size_t> byNames{{{}, kTop}};
    for (std::size_t index = 0; index < catalogue.entries.size(); ++index) {
        const disk::DiskEntry &entry = catalogue.entries[index];
        std::vector<std::string> names = disk::EntryNames(entry);
        if (names.empty())
            continue;
        std::vector<std::string> parentNames(names.begin(), names.end() - 1);
        const auto parentFound = byNames.find(parentNames);
        const std::size_t parent = parentFound == byNames.end() ? kTop : parentFound->second;
        nodes_[parent].entries.push_back(index);
        if (entry.type != disk::EntryType::Directory || byNames.contains(names))
            continue;
        const std::size_t node = nodes_.size();
        nodes_.push_back(Node{index, parent, names, {}, {}});
        nodes_[parent].directories.push_back(node);
        byNames.emplace(std::move(names), node);
    }
}

std::optional<std::size_t> DiskTree::NodeOfEntry(std::size_t entry) const
{
    for (std::size_t node = 1; node < nodes_.size(); ++node) {
        if (nodes_[node].entry == entry)
            return node;
    }
    return std::nullopt;
}

std::optional<std::size_t> DiskTree::NodeOfNames(const std::vector<std::string> &names) const
{
    for (std::size_t node = 0; node < nodes_.size(); ++node) {
        if (nodes_[node].names == names)
            return node;
    }
    return std::nullopt;
}

std::string DiskTree::JoinedPath(const std::vector<std::string> &names)
{
    std::string path;
    for (const std::string &name : names) {
        if (!path.empty())
            path += '/';
        path += name;
    }
    return path;
}
