#pragma once

#include <filesystem>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// Test helpers over the wide-character file calls, so that fixtures with any
// name are made the same way the program opens them.

// UTF-8 to UTF-16 and back.
std::wstring Wide(const std::string &utf8);
std::string Utf8(const std::wstring &wide);
// A path from UTF-8 text, and a UTF-8 name inside a directory, both without
// the standard library's narrow conversion, which uses the ANSI code page.
std::filesystem::path Utf8Path(const std::string &utf8);
std::string Utf8PathIn(const std::filesystem::path &directory, const std::string &utf8Name);

bool PathExists(const std::string &utf8Path);
// Adds attribute bits one call each, in the given order: a file that is already
// read-only may not take further changes when the system enforces it strictly.
void AddAttribute(const std::string &utf8Path, DWORD attribute);
DWORD Attributes(const std::string &utf8Path);

// A handle held open on an existing file for the life of the object.
class HeldFile {
public:
    HeldFile(const std::string &utf8Path, DWORD access, DWORD share);
    ~HeldFile();
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

private:
    HANDLE handle_;
};

// The directory holding the running test program.
std::wstring ProgramDirectory();
