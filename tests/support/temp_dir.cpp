#include "temp_dir.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

TempDir::TempDir()
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = std::filesystem::temp_directory_path() / ("tresmolvadin-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(path_))
            return;
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Restore write permission first so that protected fixtures can be removed.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::entries() const
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void WriteBytes(const std::string &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write fixture " + path);
}

Bytes ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes BkBinImage(unsigned address, const Bytes &data)
{
    Bytes image{static_cast<unsigned char>(address & 0xFF), static_cast<unsigned char>((address >> 8) & 0xFF),
                static_cast<unsigned char>(data.size() & 0xFF), static_cast<unsigned char>((data.size() >> 8) & 0xFF)};
    image.insert(image.end(), data.begin(), data.end());
    return image;
}

Bytes PatternBytes(std::size_t n, unsigned seed)
{
    Bytes bytes(n);
    std::minstd_rand generator(seed);
    for (auto &b : bytes)
        b = static_cast<unsigned char>(generator());
    return bytes;
}
