#include "info_command.h"

#include "bkbin_analysis.h"
#include "exit_status.h"
#include "file_layer.h"
#include "in_out_error.h"
#include "info_report.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

struct FilePrefix {
    std::uint64_t size = 0;
    std::vector<std::uint8_t> bytes;
};

// Reads as much of the file as the analysis needs. Only regular files are
// opened, so a FIFO or a device cannot block the run.
FilePrefix ReadPrefix(const std::string &path)
{
    if (!IsRegularFile(path)) {
        if (FileExists(path))
            throw std::runtime_error("not a regular file");
        throw EInOutError(IoCode::FileNotFound);
    }
    FilePrefix prefix;
    InputFile input(path);
    prefix.size = input.Size();
    prefix.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(prefix.size, kAnalysedPrefixSize)));
    input.Read(prefix.bytes.data(), prefix.bytes.size());
    input.Close();
    return prefix;
}

// Describes one file; true when it is a valid BK-BIN file.
bool DescribeFile(const std::string &path, bool json, std::ostream &out, std::ostream &err)
{
    try {
        const FilePrefix prefix = ReadPrefix(path);
        const BkBinAnalysis analysis = AnalyseBkBin(prefix.bytes, prefix.size);
        out << (json ? InfoJsonLine(path, analysis) : InfoTextLine(path, analysis)) << '\n';
        return analysis.Valid();
    } catch (const std::runtime_error &error) {
        if (json)
            out << InfoJsonErrorLine(path, error.what()) << '\n';
        out.flush();
        err << "bkbin: " << path << ": " << error.what() << '\n';
        return false;
    }
}

} // namespace

int RunInfoCommand(const CommandLine &line, std::ostream &out, std::ostream &err)
{
    bool allValid = true;
    for (const std::string &path : line.files) {
        if (!DescribeFile(path, line.json, out, err))
            allValid = false;
    }
    out.flush();
    return allValid ? kExitSuccess : kExitFileProblem;
}
