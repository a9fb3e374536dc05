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

// A name from elsewhere (a program's name read from tape, a file's from a disk) made safe as a file
// name on every system: bytes below 0x20 and characters that separate paths
// or that Windows forbids become '_', and so does a leading '.'; trailing
// blanks and dots go; a name whose stem (up to its first '.') is a Windows
// device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, any letter case)
// gets a '_' after the stem: "nul.txt" -> "nul_.txt".
std::string SafeFileName(const std::string &name);

// The names tried one after another when stem+suffix is taken: number 0 is
// the name itself, any other number n gives stem-n+suffix ("GAME-2.bin").
// Tape programs and files extracted from disks are numbered alike.
std::string NumberedName(const std::string &stem, int number, const std::string &suffix);
