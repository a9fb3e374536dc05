#pragma once

// A folder of the computer's disk walked for copying onto a BK disk: the
// folder itself, then what it holds, every level in the byte order of the
// names, so that the same folder always gives the same steps in the same
// order and so the same image.

#include <string>
#include <vector>

namespace disk {

struct HostFolderItem {
    std::string hostPath;           // the path on the computer's disk
    std::vector<std::string> names; // the path below the folder's parent: the folder's name first
    bool isDirectory = false;
};

struct HostFolderRefusal {
    std::string hostPath;
    std::string reason; // English: what stands there and why it is not copied
};

struct HostFolderWalk {
    std::vector<HostFolderItem> items; // directories before what they hold
    std::vector<HostFolderRefusal> refused;
};

// Walks the folder at path (UTF-8). Symbolic links are not followed and
// nothing but regular files and directories is taken: each is refused, with
// the reason, as is a directory that cannot be read.
HostFolderWalk WalkHostFolder(const std::string &path);

// The path names a directory (a link to one included).
bool IsHostDirectory(const std::string &path);

} // namespace disk
