#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh directory under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    // The full path of a name inside the directory, as a string.
    std::string file(const std::string &name) const { return (path_ / name).string(); }
    // The names of the entries in the directory, sorted.
    std::vector<std::string> entries() const;

private:
    std::filesystem::path path_;
};

using Bytes = std::vector<unsigned char>;

void WriteBytes(const std::string &path, const Bytes &bytes);
Bytes ReadBytes(const std::string &path);
// A BK-BIN image: header for address and data.size(), then the data.
Bytes BkBinImage(unsigned address, const Bytes &data);
// n bytes of a recognisable pattern.
Bytes PatternBytes(std::size_t n, unsigned seed = 1);
