// The long listing: records made from a catalogue, their one line format,
// and the comparison of two listings.
#include "disk_listing.h"

#include "octal_text.h"
#include "sha1.h"

#include <algorithm>
#include <cstdio>

namespace disk {

namespace {

// The size is the catalogue's figure while the digest covers the bytes ReadFileData gathers, so
// for a cut file the size can exceed what was hashed.
ListingRecord RecordOf(const DiskImage &image, const DiskEntry &entry)
{
    ListingRecord record;
    record.names = EntryNames(entry);
    record.type = entry.type;
    record.size = entry.size;
    record.address = entry.address;
    record.isProtected = entry.isProtected;
    record.hidden = entry.hidden;
    record.logicalDisk = entry.logicalDisk;
    record.cut = entry.cut;
    // An empty file still gets a digest, that of no bytes, while a directory keeps an empty
    // string, so two directories never differ in content.
    if (entry.type == EntryType::File)
        record.sha1 = Sha1Hex(ReadFileData(image, entry));
    return record;
}

// The length of the valid UTF-8 sequence at text[at], or 0 when the byte
// there starts none (a stray continuation byte, an overlong form, a
// surrogate, a value above U+10FFFF, a sequence cut short).
std::size_t Utf8SequenceAt(const std::string &text, std::size_t at)
{
    // The caller must pass at below text.size(), since the lead byte is read before any length
    // check.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length;
    char32_t value;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of values below
    // 0x80, which is why the later overlong test needs no two-byte case.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: D0 90 starts as 0x10 and becomes 0x400 | 0x10 =
        // 0x410.
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    // The lead ranges alone still admit bad values: E0 9F BF decodes to 0x7FF, which fits two
    // bytes, and F4 90 80 80 to 0x110000, past the last code point.
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    return length;
}

// Only the low eight bits are written, always as two digits.
std::string HexEscape(const char *prefix, unsigned value)
{
    static const char kDigits[] = "0123456789abcdef";
    return std::string(prefix) + kDigits[(value >> 4) & 15] + kDigits[value & 15];
}

bool SameFlags(const ListingRecord &a, const ListingRecord &b)
{
    return a.isProtected == b.isProtected && a.hidden == b.hidden && a.logicalDisk == b.logicalDisk && a.cut == b.cut;
}

} // namespace

std::vector<ListingRecord> MakeListing(const DiskImage &image, const DiskCatalogue &catalogue,
                                       std::span<const std::size_t> entries)
{
    std::vector<ListingRecord> records;
    records.reserve(entries.size());
    // The positions may come in any order because the records are sorted afterwards; one outside
    // the catalogue makes at() throw std::out_of_range.
    for (const std::size_t index : entries)
        records.push_back(RecordOf(image, catalogue.entries.at(index)));
    SortListing(records);
    return records;
}

std::vector<ListingRecord> MakeListing(const DiskImage &image, const DiskCatalogue &catalogue)
{
    std::vector<std::size_t> all(catalogue.entries.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    return MakeListing(image, catalogue, all);
}

void SortListing(std::vector<ListingRecord> &records)
{
    // std::string compares its chars as unsigned char: byte order, whatever the locale.
    std::sort(records.begin(), records.end(), [](const ListingRecord &a, const ListingRecord &b) {
        // Comparing lists of names, not joined paths, keeps a directory next to its contents: in
        // joined form "GAMES-2" would fall between "GAMES" and "GAMES/TETRIS", since '-' sorts
        // before '/'. CompareListings walks its input by this same order.
        if (a.names != b.names)
            return a.names < b.names;
        return ListingLine(a) < ListingLine(b);
    });
}

std::string EscapedName(const std::string &name)
{
    std::string escaped;
    for (std::size_t at = 0; at < name.size();) {
        const unsigned char byte = static_cast<unsigned char>(name[at]);
        const std::size_t length = Utf8SequenceAt(name, at);
        // An invalid sequence gives up one byte only, so the next is examined afresh: D0 41
        // becomes "\xd0A". Escaping '/' as "\x2f" keeps it distinct from the separator ListingPath
        // adds.
        if (length == 0 || byte < 0x20 || byte == 0x7F || byte == '/' || byte == '\\') {
            switch (byte) {
            case '\\': escaped += "\\\\"; break;
            case '\t': escaped += "\\t"; break;
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            default: escaped += HexEscape("\\x", byte); break;
            }
            ++at;
            continue;
        }
        const unsigned char second = length == 2 ? static_cast<unsigned char>(name[at + 1]) : 0;
        if (byte == 0xC2 && second >= 0x80 && second <= 0x9F) // a C1 control, U+0080..U+009F
            escaped += HexEscape("\\u00", second);
        else
            escaped.append(name, at, length);
        at += length;
    }
    return escaped;
}

std::string ListingPath(const ListingRecord &record)
{
    std::string path;
    for (const std::string &name : record.names)
        path += (path.empty() ? "" : "/") + EscapedName(name);
    return path;
}

std::string ListingFlags(const ListingRecord &record)
{
    return {record.isProtected ? 'p' : '-', record.hidden ? 'h' : '-', record.logicalDisk ? 'l' : '-',
            record.cut ? 'c' : '-'};
}

std::string ListingLine(const ListingRecord &record)
{
    const bool directory = record.type == EntryType::Directory;
    const std::string size = directory ? "-" : std::to_string(record.size);
    const std::string address = record.address ? OctalDisplay(*record.address) : "-";
    const std::string sha1 = directory ? "-" : record.sha1;
    char fields[160];
    // The path is appended outside the buffer because its length has no bound and snprintf would
    // cut it short.
    std::snprintf(fields, sizeof fields, "%-4s %7s %6s %s %-40s ", directory ? "dir" : "file", size.c_str(),
                  address.c_str(), ListingFlags(record).c_str(), sha1.c_str());
    return fields + ListingPath(record);
}

// Merges the two sorted lists in one pass. With A, C before and B, C after, it reports A removed
// and B added, then compares the two C records. A renamed file therefore shows as a removal and an
// addition.
std::vector<ListingChange> CompareListings(std::span<const ListingRecord> before, std::span<const ListingRecord> after)
{
    std::vector<ListingChange> changes;
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < after.size()) {
        // The end tests come first so that neither list is indexed past its last record.
        if (j == after.size() || (i < before.size() && before[i].names < after[j].names)) {
            changes.push_back({ListingChangeKind::Removed, before[i++], std::nullopt, {}});
            continue;
        }
        if (i == before.size() || after[j].names < before[i].names) {
            changes.push_back({ListingChangeKind::Added, std::nullopt, after[j++], {}});
            continue;
        }
        // Neither path sorts before the other here, so they are equal and both sides advance
        // together.
        const ListingRecord &old = before[i++];
        const ListingRecord &now = after[j++];
        ChangedFields fields;
        fields.type = old.type != now.type;
        fields.size = old.size != now.size;
        fields.address = old.address != now.address;
        fields.flags = !SameFlags(old, now);
        fields.content = old.sha1 != now.sha1;
        if (fields.Any())
            changes.push_back({ListingChangeKind::Changed, old, now, fields});
    }
    return changes;
}

} // namespace disk
