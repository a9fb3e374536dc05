#pragma once

// A program file of the computer's disk, read once and alike by every reader
// of programs (the converter, wav, view, disk add and the disk window): its
// bytes and identity, whether its name says BK-BIN, the header parsed once
// with its problem, the load address and the data, and the one size rule.

#include "bkbin_format.h"
#include "file_layer.h"
#include "process_result.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

// How a file is read: as its name says (a BK-BIN name as BK-BIN, any other
// name as plain bytes), or as plain bytes whatever its name.
enum class ProgramForm { ByName, Plain };

// The name part of path is a BK-BIN name (IsBkBinName).
bool NameSaysBkBin(const std::string &path);

// A BK-BIN file's header as read, and its test.
struct ProgramHeader {
    bool read = false;         // the address and length fields below were read
    std::uint16_t address = 0; // the load address
    std::uint16_t lengthField = 0;
    HeaderProblem problem = HeaderProblem::None; // once tested
};

// What a program file holds, as far as it has been read.
struct ProgramContents {
    std::uint64_t size = 0; // as measured when the file was opened
    FileIdentity identity;  // the file as it was opened: the identity of the bytes read
    bool bkBin = false;     // read as a BK-BIN file
    // Too large to be read: a BK-BIN file of kReadLimit bytes or more (its
    // header problem is then TooLarge), a plain one at or over the limit its
    // reader allows. Nothing is read of it.
    bool tooLarge = false;
    ProgramHeader header;            // of a BK-BIN file
    std::vector<std::uint8_t> bytes; // the whole file, header and all, once read

    // A BK-BIN file whose header passed the test.
    bool ValidBkBin() const { return bkBin && header.read && header.problem == HeaderProblem::None; }
    // The program: what follows a valid BK-BIN header, or the file's bytes whole.
    std::span<const std::uint8_t> Data() const;
};

// A program file opened and measured, then read in two steps, so that the
// converter logs what the header says before the data is read.
class ProgramFile {
public:
    // Opens path, a regular file, for reading. plainLimit: the size from which
    // a plain file is too large (a BK-BIN file's is always kReadLimit).
    explicit ProgramFile(const std::string &path, ProgramForm form = ProgramForm::ByName,
                         std::uint64_t plainLimit = kReadLimit);
    ProgramFile(const ProgramFile &) = delete;
    ProgramFile &operator=(const ProgramFile &) = delete;

    const ProgramContents &Contents() const { return contents_; }
    // What was read, handed over; the file is left empty.
    ProgramContents TakeContents() { return std::move(contents_); }
    std::uint64_t Size() const { return contents_.size; }
    bool TooLarge() const { return contents_.tooLarge; }
    // The directory the file was opened in (InputFile::Directory).
    const std::shared_ptr<const HeldDirectory> &Directory() const { return input_.Directory(); }

    // Reads a BK-BIN file's address and length fields and tests them against
    // the file's size. A file too short to hold them is TooShort, and nothing
    // is read (header.read stays false).
    const ProgramHeader &ReadHeader();
    // Reads the whole file into bytes and closes it. Only for a file that is
    // not too large; after ReadHeader the header is not read again.
    void ReadData();
    void Close() { input_.Close(); }

private:
    InputFile input_;
    ProgramContents contents_;
};

// A program file read in one go: nothing but look is set when no regular file
// is at path; nothing is read of a file that is too large; a BK-BIN file's
// whole bytes are read even when its header fails the test, so that a reader
// may take it as plain. An I/O error raises EInOutError.
struct ProgramRead {
    InputLook look;
    ProgramContents contents;
};
ProgramRead ReadProgramFile(const std::string &path, ProgramForm form = ProgramForm::ByName,
                            std::uint64_t plainLimit = kReadLimit);
