// ProcessFile on Windows: protection from the attribute word, sharing
// violations, and paths with drive letters and backslashes.
#include "file_names.h"
#include "in_out_error.h"
#include "process_file_fixture.h"
#include "windows_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class WindowsProcessFileTest : public ProcessFileFixture {
protected:
    // The message of the I/O error that processing the path raises; empty when none.
    std::string RaisedMessage(const std::string &path)
    {
        try {
            Run(path);
        } catch (const EInOutError &error) {
            return error.what();
        }
        return {};
    }
};

TEST(WindowsFileNames, DirectoryPartEndsAtBackslashSlashOrColon)
{
    struct Case {
        const char *path;
        const char *directory;
        const char *name;
    } cases[] = {
        {"C:\\Games\\BK\\demo.bin", "C:\\Games\\BK\\", "demo.bin"},
        {"C:demo.bin", "C:", "demo.bin"},
        {"d:/bk/prog.txt", "d:/bk/", "prog.txt"},
        {"C:\\mixed/sub\\x.bin", "C:\\mixed/sub\\", "x.bin"},
        {"\\\\server\\share\\x.bin", "\\\\server\\share\\", "x.bin"},
        {"C:\\dir\\", "C:\\dir\\", ""},
        {"C:", "C:", ""},
        {"demo.bin", "", "demo.bin"},
        {"C:\\my.dir\\prog", "C:\\my.dir\\", "prog"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DirectoryPart(c.path), c.directory);
        EXPECT_EQ(NamePart(c.path), c.name);
    }
}

// The same file named in the ways a user or the system may write it: the
// output always lands beside the input.
TEST_F(WindowsProcessFileTest, DriveLetterAndBackslashPathsPutTheOutputBesideTheInput)
{
    const std::string folder = dir.path().string(); // "C:\users\...\Temp\tresmolvadin-test-N"
    ASSERT_GE(folder.size(), 3u);
    ASSERT_EQ(folder[1], ':') << "the temporary folder has a drive letter";
    std::string forward = folder;
    std::replace(forward.begin(), forward.end(), '\\', '/');
    const std::string drive = folder.substr(0, 2);

    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    struct Case {
        const char *form;
        std::string path;
    } cases[] = {
        {"backslashes", folder + "\\demo.bin"},
        {"forward slashes", forward + "/demo.bin"},
        {"doubled backslash", folder + "\\\\demo.bin"},
        {"drive-relative", drive + "demo.bin"},
        {"relative with backslash", ".\\demo.bin"},
        {"lower-case drive", std::string(1, static_cast<char>(folder[0] | 0x20)) + folder.substr(1) + "\\demo.bin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        WriteBytes(dir.file("demo.bin"), BkBinImage(01000, {7, 8, 9}));
        const Lines log = Run(c.path);
        EXPECT_EQ(log, (Lines{LogText::ToPlain, "Имя входного файла: demo.bin", "Адрес файла БК-BIN: 1000",
                              "Длина файла БК-BIN: 3", "Имя выходного файла: demo", LogText::Success}));
        EXPECT_EQ(ReadBytes(dir.file("demo")), (Bytes{7, 8, 9}));
        EXPECT_EQ(dir.entries(), (Lines{"demo", "demo.bin"}));
        std::filesystem::remove(dir.file("demo"));
    }
    std::filesystem::current_path(previous);
}

TEST_F(WindowsProcessFileTest, UnicodeNamesGoThroughTheWideCalls)
{
    const std::string name = "\xd0\xb4\xd0\xb5\xd0\xbc\xd0\xbe \xe2\x82\xac.bin"; // "демо €.bin"
    const std::string output = "\xd0\xb4\xd0\xb5\xd0\xbc\xd0\xbe \xe2\x82\xac";   // "демо €"
    {
        std::ofstream out(Utf8Path(Utf8PathIn(dir.path(), name)), std::ios::binary);
        const Bytes image = BkBinImage(0100, {1, 2});
        out.write(reinterpret_cast<const char *>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    const Lines log = Run(Utf8PathIn(dir.path(), name));
    EXPECT_EQ(log.at(1), "Имя входного файла: " + name);
    EXPECT_EQ(log.back(), LogText::Success);
    std::ifstream in(Utf8Path(Utf8PathIn(dir.path(), output)), std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), (Bytes{1, 2}));
}

// Read-only, hidden, system and any mix of them protect an existing output;
// bits above the five kept ones (archive) do not.
TEST_F(WindowsProcessFileTest, AttributesProtectTheOutput)
{
    struct Case {
        const char *name;
        std::vector<DWORD> attributes; // set one at a time, in this order
        bool isProtected;
    } cases[] = {
        {"read-only", {FILE_ATTRIBUTE_READONLY}, true},
        {"hidden", {FILE_ATTRIBUTE_HIDDEN}, true},
        {"system", {FILE_ATTRIBUTE_SYSTEM}, true},
        {"hidden and read-only", {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_READONLY}, true},
        {"archive only", {FILE_ATTRIBUTE_ARCHIVE}, false},
    };
    const Bytes previous{42, 43};
    for (const auto &c : cases) {
        for (const bool addressMode : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (addressMode ? ", address setting" : ", conversion"));
            TempDir folder;
            const Bytes image = BkBinImage(01000, {5});
            // Conversion writes "out" from "out.bin"; address setting rewrites "out.bin" itself.
            const std::string output = folder.file(addressMode ? "out.bin" : "out");
            WriteBytes(folder.file("out.bin"), image);
            if (!addressMode)
                WriteBytes(output, previous);
            for (const DWORD attribute : c.attributes)
                AddAttribute(output, attribute);
            side.addressMode = addressMode;
            side.overwriteAnswers = {false};
            side.addressAnswers = {"2000"};
            const std::size_t questionsBefore = static_cast<std::size_t>(side.overwriteQuestions);

            const Lines log = Run(folder.file("out.bin"));
            EXPECT_EQ(static_cast<std::size_t>(side.overwriteQuestions) - questionsBefore, addressMode ? 0u : 1u);
            if (c.isProtected) {
                EXPECT_EQ(Lines(log.end() - 3, log.end()), (Lines{LogText::WriteError, LogText::Protected, LogText::Abort}));
                EXPECT_EQ(ReadBytes(output), addressMode ? image : previous);
                EXPECT_EQ(side.addressAnswers.size(), 1u) << "no address question";
            } else {
                EXPECT_EQ(log.back(), LogText::Success);
                EXPECT_EQ(ReadBytes(output), addressMode ? BkBinImage(02000, {5}) : Bytes{5});
            }
            EXPECT_EQ(folder.entries(), (addressMode ? Lines{"out.bin"} : Lines{"out", "out.bin"}));
        }
    }
}

// Another program holds the input or the output open without sharing: the
// call ends with "I/O error 32" and nothing is written.
TEST_F(WindowsProcessFileTest, FileHeldWithoutSharingStopsWithIoError32)
{
    const Bytes image = BkBinImage(01000, {1, 2, 3});
    struct Case {
        const char *what;
        bool addressMode;
        const char *heldName;
        Lines logBeforeTheError;
    } cases[] = {
        {"input of a conversion", false, "prog.bin", {LogText::ToPlain}},
        {"file whose address is set", true, "prog.bin", {LogText::SetAddress}},
        {"existing output of a conversion", false, "prog",
         {LogText::ToPlain, "Имя входного файла: prog.bin", "Адрес файла БК-BIN: 1000", "Длина файла БК-BIN: 3",
          "Имя выходного файла: prog"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        WriteBytes(folder.file("prog.bin"), image);
        WriteBytes(folder.file("prog"), {9});
        side.addressMode = c.addressMode;
        side.overwriteAnswers = {false};
        side.addressAnswers = {"2000"};
        {
            const HeldFile held(folder.file(c.heldName), GENERIC_READ, 0);
            EXPECT_EQ(RaisedMessage(folder.file("prog.bin")), "I/O error 32");
        }
        EXPECT_EQ(side.log, c.logBeforeTheError);
        EXPECT_EQ(LastProcessOutcome(), ProcessOutcome::Failed);
        EXPECT_EQ(ReadBytes(folder.file("prog.bin")), image);
        EXPECT_EQ(ReadBytes(folder.file("prog")), (Bytes{9}));
        EXPECT_EQ(folder.entries(), (Lines{"prog", "prog.bin"}));
    }
}

} // namespace
