#pragma once

// ANDOS: a FAT12 volume whose entries keep BK facts in fields DOS uses
// otherwise. The time word holds the load address; a volume-label entry with
// a number at offset 024 is a directory, and offset 025 of every entry names
// the directory that holds it (0 for the root). All of them live in the root
// directory; ordinary FAT subdirectories are read as well.

#include "bk_charset.h"
#include "disk_image.h"
#include "disk_systems.h"

#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <string_view>

namespace disk {

namespace andos {
inline constexpr std::string_view kAndosMark = "ANDOS";
inline constexpr std::uint64_t kOemNameAt = 4;       // after the BK's two opening instructions
inline constexpr std::uint64_t kVolumeLabelAt = 0x2B; // in the extended parameter block
inline constexpr std::size_t kVolumeLabelSize = 11;
inline constexpr std::string_view kSystemFile = "ANDOS.SYS";

// Fields ANDOS reuses in a directory entry.
inline constexpr std::size_t kDirectoryNumberAt = 0x14;
inline constexpr std::size_t kParentNumberAt = 0x15;
inline constexpr std::size_t kLoadAddressAt = 0x16;
inline constexpr std::size_t kDateAt = 0x18; // the DOS date: the day the file was written
inline constexpr std::uint8_t kRootNumber = 0;
inline constexpr int kDeepestNesting = 32;
} // namespace andos

// The name an entry shows (its bytes as stored, a leading 005 given back as
// 0345): a numbered directory's is all eleven bytes, a file's is its name and
// extension joined by '.'.
tape::DecodedText AndosEntryName(std::span<const std::uint8_t> entry, bool numberedDirectory);

// The first character of a name that FAT tools reject and rename ('*', '?',
// ':', '\\', '"', '/', '<', '>', '|' or a control code); none when it has none.
std::optional<char> FatRejectedCharacter(const std::string &utf8);

bool RecogniseAndos(const DiskImage &image);
DiskCatalogue ReadAndos(const DiskImage &image);

extern const DiskSystem kAndosSystem;

} // namespace disk
