#include "usage_text.h"

#include "command_table.h"
#include "diagnostics.h"
#include "version.h"

#include <sstream>

namespace {

constexpr const char *kBugAddress = "tresmolvadin@example.invalid";

std::string UsageLines()
{
    std::string text;
    const char *lead = "Usage: ";
    for (const CommandEntry &command : CommandTable()) {
        text += std::string(lead) + kProgramName + " " + command.name + " " + command.synopsis + "\n";
        lead = "  or:  ";
    }
    return text + lead + kProgramName + " --help | --version\n";
}

// Each command's name, and its description in a column beside it.
std::string CommandLines()
{
    std::ostringstream text;
    for (const CommandEntry &command : CommandTable()) {
        std::istringstream description(command.description);
        std::string line;
        std::string name = command.name;
        while (std::getline(description, line)) {
            name.resize(12, ' ');
            text << "  " << name << " " << line << "\n";
            name.clear();
        }
    }
    return text.str();
}

} // namespace

std::string UsageText()
{
    return UsageLines() +
           "Convert BK program files between plain and BK-BIN form, rewrite the load\n"
           "address inside BK-BIN files, describe them, turn them into BK tape\n"
           "recordings and back, or read them from BK floppy images.\n"
           "\n"
           "A BK-BIN file is a 16-bit load address and a 16-bit length (little-endian)\n"
           "followed by the data, 65535 bytes in all at most. A BK-BIN name ends in .bin\n"
           "and holds no other .bin: .bin and x.bin.bin are plain names whose output\n"
           "would be the file itself, so convert wraps such a file in place only with\n"
           "-f, and set-address skips it.\n"
           "\n"
           "The steps of convert and set-address are logged on standard output, in\n"
           "Russian; with several files each file's lines follow a \"==> FILE <==\" line.\n"
           "Each file that is refused, skipped or failed gets one line on standard error,\n"
           "and so does each warning. With FILE -, info reads standard input; convert\n"
           "and set-address refuse it.\n"
           "\n"
           "Commands:\n" +
           CommandLines() +
           "\n"
           "Options:\n"
           "  -a, --address=ADDR  load address in octal, at most 177777 (convert, disk add:\n"
           "                      1000)\n"
           "  -f, --force         convert, wav, unwav, disk extract, create, add: replace\n"
           "                      outputs, images or files on the disk that exist; disk\n"
           "                      delete: remove protected files too\n"
           "  -q, --quiet         print no log lines; problems still go to standard error\n"
           "      --json          info: print one JSON object per file and line;\n"
           "                      unwav: one JSON object per program or problem and line;\n"
           "                      disk: one per image (info, check) or entry (list)\n"
           "      --raw           disk extract: write the data alone, without a BK-BIN\n"
           "                      header and without adding .bin\n"
           "  -C, --directory=DIR disk extract: write under DIR (default: the current one)\n"
           "  -n, --name=NAME     wav: the name on tape, at most 16 characters (Latin,\n"
           "                      digits, punctuation, Cyrillic); default: the base name;\n"
           "                      disk add: the name on the disk of its one FILE\n"
           "      --dir=DIR       disk add: put the files into the disk's directory DIR\n"
           "      --system=SYSTEM disk create: mkdos (the default) or andos\n"
           "      --size=KB       disk create: 800 (the default) or 400\n"
           "      --label=TEXT    disk create: the ANDOS disk's label, at most 11\n"
           "                      characters\n"
           "  -r, --rate=RATE     wav: samples a second, 22050 to 96000 (default 44100)\n"
           "      --keep-bad      unwav: write programs whose checksum is wrong too\n"
           "      --channel=L|R   unwav: read one channel of a stereo recording instead\n"
           "                      of both mixed\n"
           "  -h, --help          display this help and exit\n"
           "      --version       output version information and exit\n"
           "\n"
           "Exit status:\n"
           " 0  if every file succeeded (info: every file is a valid BK-BIN file),\n"
           " 1  if any file was refused, skipped or failed, or output could not be written,\n"
           " 2  if the command line was wrong; no file was touched then.\n"
           "\n"
           "Report bugs to: " +
           kBugAddress + "\n";
}

std::string VersionText()
{
    return std::string(kProgramName) + " (Tresmolvadin) " + kFileVersion + "\n" +
           "Product version " + kProductVersion + "\n" +
           "Copyright (C) 2026 the Tresmolvadin developers.\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
