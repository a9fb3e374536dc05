/*
 * Walks a folder on the host and lists its folders and regular files, each with the chain of names
 * leading to it from the starting folder. Entries that cannot be used go to a separate refused
 * list with a reason, and the walk carries on with the rest. Paths enter and leave as UTF-8
 * strings.
 */
#include "host_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace disk {
namespace {

namespace fs = std::filesystem;

// Built from a u8string so the bytes are taken as UTF-8; a plain string would be read in the
// platform's own narrow encoding.
fs::path FsPath(const std::string &utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const fs::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void Walk(const fs::path &folder, std::vector<std::string> names, HostFolderWalk &walk)
{
    // A folder is listed before its contents, so a consumer going through the items in order meets
    // each parent first.
    walk.items.push_back({Utf8(folder), names, true});
    std::error_code error;
    std::vector<fs::path> children;
    // Children are gathered before any is visited. If reading fails partway, none of them is
    // walked, though the folder itself stays listed.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        children.push_back(it->path());
    if (error) {
        walk.refused.push_back({Utf8(folder), "the folder cannot be read: " + error.message()});
        return;
    }
    // Directory iteration has no specified order; sorting by UTF-8 bytes makes the result
    // repeatable, with "B" before "a".
    std::sort(children.begin(), children.end(),
              [](const fs::path &a, const fs::path &b) { return a.filename().u8string() < b.filename().u8string(); });
    for (const fs::path &child : children) {
        // Looks at the link itself rather than its target, so a link back to a parent folder
        // cannot make the recursion endless.
        const fs::file_status status = fs::symlink_status(child, error);
        std::vector<std::string> childNames = names;
        childNames.push_back(Utf8(child.filename()));
        if (error)
            walk.refused.push_back({Utf8(child), error.message()});
        else if (fs::is_symlink(status))
            walk.refused.push_back({Utf8(child), "a symbolic link, which is not followed"});
        else if (fs::is_directory(status))
            Walk(child, std::move(childNames), walk);
        else if (fs::is_regular_file(status))
            walk.items.push_back({Utf8(child), std::move(childNames), false});
        else
            walk.refused.push_back({Utf8(child), "neither a file nor a folder"});
    }
}

} // namespace

HostFolderWalk WalkHostFolder(const std::string &path)
{
    HostFolderWalk walk;
    fs::path folder = FsPath(path);
    // "data/" names the folder data, as "data" does.
    while (folder.has_relative_path() && folder.filename().empty())
        folder = folder.parent_path();
    // Needed only for the name: "." inside /home/work becomes "/home/work/", then "/home/work",
    // and so gives "work". The walk below still uses the path in the caller's form.
    fs::path whole = fs::absolute(folder).lexically_normal();
    if (whole.filename().empty()) // "." and "dir/.." end with a separator once normal
        whole = whole.parent_path();
    const std::string name = Utf8(whole.filename());
    Walk(folder, {name}, walk);
    return walk;
}

bool IsHostDirectory(const std::string &path)
{
    // With the error code passed in, a missing or unreachable path gives false instead of an
    // exception.
    std::error_code error;
    return fs::is_directory(FsPath(path), error);
}

} // namespace disk
