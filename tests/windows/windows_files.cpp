/*
 * Converts text between UTF-8 and UTF-16 and builds file helpers on that, so callers pass UTF-8
 * while Windows gets wide strings. Failed conversions to UTF-16, attribute changes and opens throw
 * std::runtime_error, whereas attribute queries report failure through their return value.
 */
#include "windows_files.h"

#include <stdexcept>

std::wstring Wide(const std::string &utf8)
{
    // MultiByteToWideChar fails on a zero length, so empty text would otherwise be reported as
    // invalid.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // This call only measures. The flag makes malformed bytes return 0 instead of being replaced.
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        throw std::runtime_error("not UTF-8: " + utf8);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8(const std::wstring &wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    // With no flags, an unpaired surrogate becomes a replacement character.
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::filesystem::path Utf8Path(const std::string &utf8)
{
    return std::filesystem::path(Wide(utf8));
}

std::string Utf8PathIn(const std::filesystem::path &directory, const std::string &utf8Name)
{
    return Utf8(directory.wstring()) + "\\" + utf8Name;
}

bool PathExists(const std::string &utf8Path)
{
    return Attributes(utf8Path) != INVALID_FILE_ATTRIBUTES;
}

DWORD Attributes(const std::string &utf8Path)
{
    return ::GetFileAttributesW(Wide(utf8Path).c_str());
}

void AddAttribute(const std::string &utf8Path, DWORD attribute)
{
    const DWORD current = Attributes(utf8Path);
    // The OR keeps bits already set: 0x20 with 0x01 added gives 0x21.
    if (current == INVALID_FILE_ATTRIBUTES || !::SetFileAttributesW(Wide(utf8Path).c_str(), current | attribute))
        throw std::runtime_error("cannot set attributes of " + utf8Path);
    // Read back because the set call can succeed without storing every bit.
    if ((Attributes(utf8Path) & attribute) != attribute)
        throw std::runtime_error("attributes did not stay on " + utf8Path);
}

HeldFile::HeldFile(const std::string &utf8Path, DWORD access, DWORD share)
    : handle_(::CreateFileW(Wide(utf8Path).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr))
{
    // Throwing here means the destructor does not run, so it never closes an invalid handle.
    if (handle_ == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot hold " + utf8Path);
}

HeldFile::~HeldFile()
{
    ::CloseHandle(handle_);
}

std::wstring ProgramDirectory()
{
    std::wstring path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    // Keeps the trailing separator: C:\t\a.exe gives C:\t\.
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}
