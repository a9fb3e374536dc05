#include "program_file.h"

#include "file_names.h"
#include "little_endian.h"
#include "whole_file.h"

bool NameSaysBkBin(const std::string &path)
{
    return IsBkBinName(NamePart(path));
}

std::span<const std::uint8_t> ProgramContents::Data() const
{
    const std::span<const std::uint8_t> whole(bytes);
    return ValidBkBin() && whole.size() >= kBkBinHeaderSize ? whole.subspan(kBkBinHeaderSize) : whole;
}

ProgramFile::ProgramFile(const std::string &path, ProgramForm form, std::uint64_t plainLimit) : input_(path)
{
    contents_.size = input_.Size();
    contents_.identity = input_.Identity();
    contents_.bkBin = form == ProgramForm::ByName && NameSaysBkBin(path);
    contents_.tooLarge = contents_.size >= (contents_.bkBin ? kReadLimit : plainLimit);
    if (contents_.bkBin && contents_.tooLarge)
        contents_.header.problem = HeaderProblem::TooLarge;
}

const ProgramHeader &ProgramFile::ReadHeader()
{
    ProgramHeader &header = contents_.header;
    if (contents_.size >= kBkBinHeaderSize) {
        std::uint8_t fields[kBkBinHeaderSize];
        input_.ReadAt(0, fields, sizeof fields);
        header.read = true;
        header.address = ReadLe16(fields);
        header.lengthField = ReadLe16(fields + 2);
    }
    header.problem = BkBinHeaderTest(contents_.size, header.lengthField);
    return header;
}

void ProgramFile::ReadData()
{
    std::vector<std::uint8_t> &bytes = contents_.bytes;
    bytes.resize(static_cast<std::size_t>(contents_.size));
    const ProgramHeader &header = contents_.header;
    if (!header.read) {
        ReadToEnd(input_, bytes);
        return;
    }
    // The fields as they were read, then the rest after them.
    WriteLe16(header.address, bytes.data());
    WriteLe16(header.lengthField, bytes.data() + 2);
    ReadToEnd(input_, std::span<std::uint8_t>(bytes).subspan(kBkBinHeaderSize), kBkBinHeaderSize);
}

ProgramRead ReadProgramFile(const std::string &path, ProgramForm form, std::uint64_t plainLimit)
{
    ProgramRead read;
    read.look = LookAtInput(path);
    if (read.look.kind != InputKind::Regular)
        return read;
    ProgramFile file(path, form, plainLimit);
    if (!file.TooLarge()) {
        if (file.Contents().bkBin)
            file.ReadHeader();
        file.ReadData();
    }
    read.contents = file.TakeContents();
    return read;
}
