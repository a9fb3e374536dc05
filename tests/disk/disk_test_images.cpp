#include "disk_test_images.h"

#include "bk_charset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace disk_test {

Bytes BkName(const std::string &utf8, std::size_t size)
{
    const tape::EncodedName encoded = tape::EncodeBkName(utf8);
    if (encoded.error || size > encoded.name.size())
        throw std::invalid_argument("a test name cannot be written: " + utf8);
    return Bytes(encoded.name.begin(), encoded.name.begin() + static_cast<std::ptrdiff_t>(size));
}

void PutWord(Bytes &image, std::size_t offset, std::uint16_t value)
{
    image.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
    image.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PutBytes(Bytes &image, std::size_t offset, const Bytes &bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        image.at(offset + i) = bytes[i];
}

Bytes Pattern(std::size_t n, unsigned seed)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + seed * 13 + i / 251) & 0xFF);
    return bytes;
}

std::string Problems(const disk::DiskCatalogue &catalogue)
{
    std::string all;
    for (const disk::DiskProblem &problem : catalogue.problems)
        all += problem.path + ": " + problem.text + "\n";
    return all;
}

bool HasProblem(const disk::DiskCatalogue &catalogue, disk::ProblemKind kind, const std::string &text)
{
    return std::any_of(catalogue.problems.begin(), catalogue.problems.end(), [&](const disk::DiskProblem &problem) {
        return problem.kind == kind && problem.text.find(text) != std::string::npos;
    });
}

void ExpectExtentsInside(const disk::DiskImage &image, const disk::DiskCatalogue &catalogue)
{
    for (const disk::DiskEntry &entry : catalogue.entries) {
        for (const disk::Extent &extent : entry.data)
            EXPECT_TRUE(image.Contains(extent.offset, extent.length)) << entry.path;
    }
}

namespace {

std::filesystem::path Utf8Path(const std::string &path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

} // namespace

Bytes ReadUtf8File(const std::string &path)
{
    std::ifstream file(Utf8Path(path), std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteUtf8File(const std::string &path, const Bytes &bytes)
{
    std::ofstream file(Utf8Path(path), std::ios::binary);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

void ExpectEntries(const disk::DiskCatalogue &catalogue, std::span<const ExpectedEntry> expected)
{
    ASSERT_EQ(catalogue.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        const disk::DiskEntry &entry = catalogue.entries[i];
        EXPECT_EQ(entry.path, expected[i].path);
        EXPECT_EQ(entry.type, expected[i].type);
        EXPECT_EQ(entry.size, expected[i].size);
        EXPECT_EQ(entry.address, expected[i].address);
        EXPECT_EQ(entry.blocks, expected[i].blocks);
        EXPECT_EQ(entry.isProtected, expected[i].isProtected);
        EXPECT_EQ(entry.hidden, expected[i].hidden);
    }
}

Fat12ImageBuilder::Fat12ImageBuilder(const std::string &volumeLabel) : image_(disk::kImageSize800)
{
    PutWord(image_, 0, 0240); // NOP, then a branch over the parameter block
    PutWord(image_, 2, 0x011E);
    PutBytes(image_, 3, {0x01, 'A', 'N', 'D', 'O', 'S', ' ', ' '});
    PutWord(image_, 0x0B, 512);
    image_[0x0D] = kSectorsPerCluster;
    PutWord(image_, 0x0E, 1);
    image_[0x10] = 2;
    PutWord(image_, 0x11, kRootEntries);
    PutWord(image_, 0x13, 1600);
    image_[0x15] = 0xF9;
    PutWord(image_, 0x16, kFatBytes / 512);
    PutWord(image_, 0x18, 10);
    PutWord(image_, 0x1A, 2);
    PutBytes(image_, 0x2B, BkName(volumeLabel, 11));
    PutBytes(image_, 0x36, {'F', 'A', 'T', '1', '2', ' ', ' ', ' '});
    SetFat(0, 0xFF9);
    SetFat(1, 0xFFF);
}

void Fat12ImageBuilder::SetFatCopy(int copy, std::uint16_t cluster, std::uint16_t value)
{
    const std::size_t at = kFatOffset + static_cast<std::size_t>(copy) * kFatBytes + cluster * 3 / 2;
    std::uint16_t word = static_cast<std::uint16_t>(image_.at(at) | (image_.at(at + 1) << 8));
    word = cluster % 2 == 0 ? static_cast<std::uint16_t>((word & 0xF000) | value)
                            : static_cast<std::uint16_t>((word & 0x000F) | (value << 4));
    PutWord(image_, at, word);
}

void Fat12ImageBuilder::SetFat(std::uint16_t cluster, std::uint16_t value)
{
    SetFatCopy(0, cluster, value);
    SetFatCopy(1, cluster, value);
}

std::uint16_t Fat12ImageBuilder::Store(const Bytes &data, const std::vector<std::uint16_t> &clusters)
{
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        const std::size_t from = i * kClusterBytes;
        if (from < data.size()) {
            const std::size_t to = std::min(data.size(), from + kClusterBytes);
            PutBytes(image_, kDataOffset + (clusters[i] - 2u) * kClusterBytes, Bytes(data.begin() + from, data.begin() + to));
        }
        SetFat(clusters[i], i + 1 < clusters.size() ? clusters[i + 1] : 0xFFF);
    }
    return clusters.empty() ? 0 : clusters.front();
}

void Fat12ImageBuilder::SetRootEntry(std::size_t index, const Entry &entry)
{
    const std::size_t at = kRootOffset + index * 32;
    PutBytes(image_, at, entry.name);
    image_.at(at + 0x0B) = entry.attributes;
    image_.at(at + 0x14) = entry.directoryNumber;
    image_.at(at + 0x15) = entry.parentNumber;
    PutWord(image_, at + 0x16, entry.address);
    PutWord(image_, at + 0x1A, entry.firstCluster);
    PutWord(image_, at + 0x1C, static_cast<std::uint16_t>(entry.size & 0xFFFF));
    PutWord(image_, at + 0x1E, static_cast<std::uint16_t>(entry.size >> 16));
}

Fat12ImageBuilder::Entry Fat12ImageBuilder::File(const std::string &name, const std::string &extension, std::uint8_t parent,
                                                 std::uint16_t address, std::uint16_t firstCluster, std::uint32_t size)
{
    Bytes fullName = BkName(name, 8);
    const Bytes ext = BkName(extension, 3);
    fullName.insert(fullName.end(), ext.begin(), ext.end());
    return {fullName, 0, 0, parent, address, firstCluster, size};
}

Fat12ImageBuilder::Entry Fat12ImageBuilder::Directory(const std::string &name, std::uint8_t number, std::uint8_t parent)
{
    return {BkName(name, 11), 0x08, number, parent, 0, 0, 0};
}

} // namespace disk_test

namespace disk_test {

std::uint16_t Rad50(const std::string &three)
{
    static const std::string kCharacters = " ABCDEFGHIJKLMNOPQRSTUVWXYZ$. 0123456789";
    std::uint16_t word = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = i < three.size() ? three[i] : ' ';
        const std::size_t code = c == ' ' ? 0 : kCharacters.find(c, 1);
        if (code == std::string::npos)
            throw std::invalid_argument("no RAD-50 character for a test name: " + three);
        word = static_cast<std::uint16_t>(word * 050 + code);
    }
    return word;
}

Rt11ImageBuilder::Rt11ImageBuilder(std::uint16_t segments, std::uint16_t extraBytes)
    : image_(disk::kImageSize800), extraBytes_(extraBytes)
{
    PutWord(image_, 0, 0240);
    const std::size_t home = 512;
    PutWord(image_, home + 0722, 1);
    PutWord(image_, home + 0724, kFirstSegmentBlock);
    PutWord(image_, home + 0726, Rad50("V3A"));
    PutBytes(image_, home + 0730, Bytes{'R', 'T', '1', '1', 'A', ' ', ' ', ' ', ' ', ' ', ' ', ' '});
    PutBytes(image_, home + 0760, Bytes{'D', 'E', 'C', 'R', 'T', '1', '1', 'A', ' ', ' ', ' ', ' '});
    PutWord(image_, SegmentOffset(1), segments);
}

void Rt11ImageBuilder::BeginSegment(std::uint16_t segment, std::uint16_t next, std::uint16_t startBlock)
{
    const std::size_t at = SegmentOffset(segment);
    PutWord(image_, at, image_[SegmentOffset(1)] | (image_[SegmentOffset(1) + 1] << 8));
    PutWord(image_, at + 2, next);
    PutWord(image_, at + 4, segment == 1 ? 1 : 0);
    PutWord(image_, at + 6, extraBytes_);
    PutWord(image_, at + 8, startBlock);
    next_ = at + 10;
}

void Rt11ImageBuilder::AddEntry(std::uint16_t status, const std::string &name, std::uint16_t blocks)
{
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot), extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    PutWord(image_, next_, status);
    PutWord(image_, next_ + 2, Rad50(base.substr(0, std::min<std::size_t>(3, base.size()))));
    PutWord(image_, next_ + 4, Rad50(base.size() > 3 ? base.substr(3) : ""));
    PutWord(image_, next_ + 6, Rad50(extension));
    PutWord(image_, next_ + 8, blocks);
    next_ += 14 + extraBytes_;
}

void Rt11ImageBuilder::EndSegment()
{
    PutWord(image_, next_, 04000);
}

} // namespace disk_test
