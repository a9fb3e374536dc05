#pragma once

#include <string>

// True for the characters that end the directory part of a path.
bool IsPathSeparator(char c);
// Everything up to and including the last separator; empty for a bare name.
std::string DirectoryPart(const std::string &path);
// What follows the directory part.
std::string NamePart(const std::string &path);
// ASCII letters A to Z lower-cased, every other byte unchanged.
std::string AsciiLowerCase(std::string text);

// A BK-BIN name ends in ".bin" (any letter case), holds no earlier ".bin" and
// has at least one character before it: "demo.old.bin", not ".bin" or "x.bin.bin".
bool IsBkBinName(const std::string &name);
// Output of BK-BIN to plain: the name up to its first ".".
std::string PlainNameFor(const std::string &binName);
// The name without its directory and its last extension: "dir/game.bin" ->
// "game"; a name whose only dot leads it (".profile") is kept whole.
std::string BaseName(const std::string &path);

// Output of plain to BK-BIN: the extension (from the last ".") replaced by ".bin".
std::string BinNameFor(const std::string &plainName);

// A name read from a tape or a disk made safe as one file name: characters
// that separate paths or that Windows forbids become '_', trailing blanks
// and dots go (Windows drops them), a leading '.' becomes '_', and device
// names get a '_'. Empty when nothing is left ("", ".", "..").
std::string SafeFileName(const std::string &name);
