// The Windows resources of the window program, linked into this test program
// the same way: the version record and the application icon.
#include "version.h"
#include "windows_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The version record of the running program.
std::vector<unsigned char> OwnVersionRecord()
{
    // The buffer has room for the longest extended-length path. The call returns the length
    // without the terminator, so the resize leaves exactly the path.
    std::wstring program(32768, L'\0');
    program.resize(::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    DWORD ignored = 0;
    // A program without a version resource gives size 0. That and a failed read both end as an
    // empty vector, which the caller must check for.
    std::vector<unsigned char> record(::GetFileVersionInfoSizeW(program.c_str(), &ignored));
    if (record.empty() || !::GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(record.size()), record.data()))
        record.clear();
    return record;
}

std::string StringValue(std::vector<unsigned char> &record, const std::wstring &name)
{
    void *value = nullptr;
    UINT length = 0;
    // The language and code page block is part of the key, so it must match the block in the
    // linked resource. Otherwise the lookup fails and the result is empty.
    const std::wstring query = L"\\StringFileInfo\\041904B0\\" + name;
    if (!::VerQueryValueW(record.data(), query.c_str(), &value, &length) || length == 0)
        return {};
    return Utf8(std::wstring(static_cast<const wchar_t *>(value), length - 1));
}

TEST(WindowsResources, VersionRecordNamesFileAndProductVersion)
{
    std::vector<unsigned char> record = OwnVersionRecord();
    ASSERT_FALSE(record.empty());

    void *value = nullptr;
    UINT length = 0;
    // The root query yields the fixed binary block, also inside the record, so the record must
    // outlive the pointer.
    ASSERT_TRUE(::VerQueryValueW(record.data(), L"\\", &value, &length));
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00000000u); // 0.0
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000002u); // 0.2
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(StringValue(record, L"FileVersion"), "0.0.0.2");
    EXPECT_EQ(StringValue(record, L"ProductVersion"), "v.0.002b");
    // With the literals above, these tie resource and header together: a version change must reach
    // both, and this test.
    EXPECT_EQ(StringValue(record, L"FileVersion"), kFileVersion);
    EXPECT_EQ(StringValue(record, L"ProductVersion"), kProductVersion);
    EXPECT_EQ(StringValue(record, L"ProductName"), "Tresmolvadin");
}

TEST(WindowsResources, ApplicationIconIsLinkedIn)
{
    const HICON icon = static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), L"IDI_APPLICATION_ICON", IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo creates new bitmaps that the caller owns, so both are deleted below along with
    // the icon.
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP colour{};
    ASSERT_NE(::GetObjectW(info.hbmColor, sizeof colour, &colour), 0);
    EXPECT_EQ(colour.bmWidth, 32);
    EXPECT_EQ(colour.bmHeight, 32);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
}

} // namespace
