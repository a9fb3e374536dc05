#pragma once

// The catalogue arranged as directories: which entries each directory holds
// directly, and which directory lies in which. Both views of the window read
// the disk through this index; it is built once per reading of the image.

#include "disk_image.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class DiskTree {
public:
    // Node 0 is the disk's top level.
    static constexpr std::size_t kTop = 0;

    struct Node {
        std::optional<std::size_t> entry;      // the directory's catalogue entry; none for the top
        std::optional<std::size_t> parent;     // none for the top
        std::vector<std::string> names;        // the path's names, outermost first
        std::vector<std::size_t> directories;  // the nodes of the directories directly inside, catalogue order
        std::vector<std::size_t> entries;      // the catalogue entries directly inside (directories and files)
    };

    DiskTree() : nodes_(1) {}
    explicit DiskTree(const disk::DiskCatalogue &catalogue);

    const Node &At(std::size_t node) const { return nodes_.at(node); }
    std::size_t NodeCount() const { return nodes_.size(); }
    // The node of a directory's catalogue entry; none for a file or an unknown entry.
    std::optional<std::size_t> NodeOfEntry(std::size_t entry) const;
    // The node whose names are these; none when no directory has them.
    std::optional<std::size_t> NodeOfNames(const std::vector<std::string> &names) const;
    // The path for people and for the core's selection: names joined by '/'.
    static std::string JoinedPath(const std::vector<std::string> &names);

private:
    std::vector<Node> nodes_;
};
