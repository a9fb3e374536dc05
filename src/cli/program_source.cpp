// The programs view, text and basic read: a plain file at an address, a
// BK-BIN file, a file on a disk image named IMAGE:PATH, or the first whole
// program of a tape recording.
#include "bkbin.h"

#include "bkbin_format.h"
#include "disk_image.h"
#include "disk_selection.h"
#include "disk_systems.h"
#include "file_layer.h"
#include "file_names.h"
#include "program_file.h"
#include "tape_recording.h"
#include "whole_file.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

bool HasWavExtension(const std::string &path)
{
    if (path.size() < 4)
        return false;
    std::string extension = path.substr(path.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".wav";
}

ProgramSource FromTape(const std::string &path)
{
    const tape::TapeRecording recording = tape::ReadTapeWav(path, tape::ChannelChoice::Mix);
    for (const tape::DecodedProgram &found : recording.result.programs)
        if (found.checksumGood)
            return {found.program.data, found.program.address};
    throw std::runtime_error("no program was read whole from the recording");
}

ProgramSource FromDisk(const std::string &imagePath, const std::string &filePath)
{
    const disk::DiskImage image = disk::LoadDiskImage(imagePath);
    const std::optional<disk::DiskCatalogue> catalogue = disk::ReadCatalogue(image);
    if (!catalogue)
        throw std::runtime_error("no disk system this program knows");
    const disk::FileSelection selection = disk::SelectFiles(*catalogue, {filePath});
    if (!selection.missing.empty())
        throw std::runtime_error("'" + filePath + "': no such file on the disk");
    if (selection.files.size() != 1)
        throw std::runtime_error("'" + filePath + "' is a directory on the disk");
    const disk::DiskEntry &entry = catalogue->entries[selection.files[0]];
    return {disk::ReadFileData(image, entry), entry.address.value_or(01000)};
}

// IMAGE:PATH where IMAGE is an existing file and the whole name is not.
std::optional<std::pair<std::string, std::string>> SplitDiskName(const std::string &name)
{
    if (LookAtInput(name).kind == InputKind::Regular)
        return std::nullopt;
    for (std::size_t colon = name.find(':'); colon != std::string::npos; colon = name.find(':', colon + 1)) {
        const std::string image = name.substr(0, colon);
        if (!image.empty() && LookAtInput(image).kind == InputKind::Regular)
            return std::make_pair(image, name.substr(colon + 1));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ReadTextOrSay(const std::string &path, Diagnostics &diagnostics)
{
    std::string why;
    try {
        const InputLook look = LookAtInput(path);
        if (look.kind != InputKind::Regular) {
            why = InputKindReason(look.kind, look.systemError);
        } else if (InputFile input(path); input.Size() >= kReadLimit) {
            why = InputTooLargeReason(input.Size(), kReadLimit);
        } else {
            const std::vector<std::uint8_t> bytes = ReadWholeFile(input).bytes;
            return std::string(bytes.begin(), bytes.end());
        }
    } catch (const std::runtime_error &error) { // an I/O error
        why = error.what();
    }
    diagnostics.Problem(path, why);
    return std::nullopt;
}

ProgramSource ReadProgramSource(const std::string &name, std::uint16_t plainAddress)
{
    if (const auto diskName = SplitDiskName(name))
        return FromDisk(diskName->first, diskName->second);
    if (HasWavExtension(name))
        return FromTape(name);
    // A ".bin" name whose header fails the test is shown as the plain file it then is.
    const ProgramRead read = ReadProgramFile(name);
    const ProgramContents &file = read.contents;
    if (read.look.kind != InputKind::Regular)
        throw std::runtime_error(InputKindReason(read.look.kind, read.look.systemError));
    if (file.tooLarge)
        throw std::runtime_error(InputTooLargeReason(file.size, kReadLimit));
    const std::span<const std::uint8_t> data = file.Data();
    return {std::vector<std::uint8_t>(data.begin(), data.end()), file.ValidBkBin() ? file.header.address : plainAddress};
}

bool WriteProduct(const std::string &path, std::span<const std::uint8_t> bytes, bool force, std::ostream &out,
                  Diagnostics &diagnostics)
{
    if (path.empty() || path == "-") {
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return true;
    }
    try {
        const WholeOutputResult result = WriteWholeOutput(path, WholeOutputRules(force), bytes);
        if (result.ending == WholeOutput::Written)
            return true;
        diagnostics.Problem(path, UnwrittenOutputReason(result, path));
    } catch (const EInOutError &error) {
        diagnostics.Problem(path, IoFailureReason(error.ErrorCode(), error.SystemError()));
    }
    return false;
}

int RunConversionCommand(const char *command, const char *defaultAddress, const Arguments &args, std::ostream &out,
                         std::ostream &err, ConversionRunner toBk, ConversionRunner fromBk)
{
    ConversionLine line;
    line.addressText = defaultAddress;
    const OptionSpec specs[] = {
        FlagOption("to-bk", line.toBk),
        AddressOption(line.addressText, line.addressGiven),
        TextOption("output", line.output),
        FlagOption("force", line.force),
    };
    const ScannedLine scanned = ScanCommandLine(args, specs, [command](const Arguments &files) {
        return files.size() > 1 ? std::string(command) + ": one FILE, not " + std::to_string(files.size()) : std::string();
    });
    if (scanned.end != LineEnd::Run)
        return FinishWithoutRunning(scanned, out, err);
    Diagnostics diagnostics(out, err, false);
    return (line.toBk ? toBk : fromBk)(scanned.files[0], line, out, diagnostics);
}

std::optional<ProgramSource> ReadProgramOrSay(const std::string &name, const ConversionLine &line,
                                              Diagnostics &diagnostics)
{
    try {
        return ReadProgramSource(name, CheckAddressArgument(line.addressText).value);
    } catch (const std::runtime_error &error) {
        diagnostics.Problem(name, error.what());
        return std::nullopt;
    }
}
