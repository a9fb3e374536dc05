// bkbin's front door: the table of commands, --help and --version, and
// finding the command a line names.
#include "bkbin.h"

#include "disk_systems.h"

#include "version.h"

#include <optional>
#include <sstream>

namespace {

// Adding a command: a row here, its runner in a file of its own (README,
// "Adding a command"). A family of subcommands (disk) has a table of them
// instead of a runner.
const CommandEntry kCommands[] = {
    {"convert", "[-f] [-q] [-a ADDR] FILE...",
     "turn each NAME.bin into the plain file NAME, and any other\n"
     "file into a BK-BIN file (extension .bin) loaded at ADDR",
     RunConvertCommand},
    {"set-address", "-a ADDR [-q] FILE...",
     "write ADDR as the load address of each BK-BIN file, in place;\n"
     "files without a BK-BIN name are skipped",
     RunSetAddressCommand},
    {"info", "[--json | -q] FILE...",
     "describe each file without changing it: header test, load\n"
     "address, length, end address (the first address after the\n"
     "image), checksum of the data, warnings, known variant layouts",
     RunInfoCommand},
    {"wav", "[-f] [-q] [-a ADDR] [-n NAME] [-r RATE] FILE...",
     "write BASENAME.wav beside each file: the program as the BK-0010\n"
     "records it on tape; play it from a line output into a real\n"
     "BK's tape input with the volume near full",
     RunWavCommand},
    {"unwav", "[-f] [-q] [--json] [--keep-bad] [--channel=L|R] FILE.wav...",
     "find every program in each tape recording and write it as a\n"
     "BK-BIN file named after the program, beside the recording",
     RunUnwavCommand},
    {"disk", "SUBCOMMAND [OPTION]... IMAGE [PATH|FILE|DIR]...",
     "read BK floppy images (MK-DOS, AO-DOS, NORD, MicroDOS, ANDOS,\n"
     "CSIDOS 3, RT-11) with its SUBCOMMAND:\n"
     "info [--json] IMAGE... describes each image;\n"
     "list [--json] [--all] IMAGE [DIR] shows every file and directory\n"
     "below DIR (the whole disk by default) that the DOS shows, and\n"
     "with --all what it does not, marked deleted; with -l (--long)\n"
     "a stable line per entry, sorted by path: type, size, address,\n"
     "flags, SHA-1 of the data;\n"
     "diff [--json] BEFORE AFTER says what was added, removed or\n"
     "changed between two images, exiting 0 when they hold the same\n"
     "files, 1 when not, 2 on trouble;\n"
     "extract [-f] [-q] [--raw] [--partial] [-C DIR] IMAGE [PATH...]\n"
     "writes files as BK-BIN files (or raw) under DIR, recreating the\n"
     "directories (a file cut by the image's end only with --partial);\n"
     "check [--json] IMAGE... reports every inconsistency;\n"
     "write {writable systems} images:\n"
     "create [--system {system values}] [--size 800|400] [--label TEXT]\n"
     "[-f] IMAGE makes a blank one; create --boot [--size 800|400]\n"
     "[--label TEXT] [-f] SYSTEM-DISK IMAGE a bootable one, with the\n"
     "system disk's boot block and system files ({bootable systems}) alone;\n"
     "add [-f] [-q] [--raw] [-a ADDR] [-n NAME] [--dir DIR] IMAGE\n"
     "FILE... puts files on it (a BK-BIN file with its own address);\n"
     "delete [-f] [-q] [-r] IMAGE PATH... removes files and empty\n"
     "directories (with -r, and what they hold), all or nothing;\n"
     "mkdir IMAGE DIR... makes directories;\n"
     "rename IMAGE OLD NEW renames an entry or moves it into another\n"
     "directory of the disk; set-address IMAGE PATH ADDR gives a file\n"
     "a new load address; protect|unprotect IMAGE PATH... sets or\n"
     "clears the protected flag;\n"
     "a hard-disk image (.hdi or raw) is described and listed\n"
     "whole, and IMAGE@N names its logical disk N (from 0)",
     nullptr, DiskSubcommands},
    {"view", "[-a ADDR] [--as KIND] [--mode MODE] [--guess] [-fo FILE] FILE",
     "show a BK program: text in the BK's characters, a BASIC\n"
     "listing, PDP-11 disassembly, or (with -o FILE.png) a screen\n"
     "picture; FILE is a plain file (at ADDR, default 1000), a\n"
     "BK-BIN file, IMAGE:PATH on a disk image, or a .wav recording",
     RunViewCommand},
    {"text", "[--to-bk] [-a ADDR] [-f] [-o FILE] FILE",
     "BK text as UTF-8, or with --to-bk UTF-8 text as BK codes",
     RunTextCommand},
    {"basic", "[--to-bk] [-a ADDR] [-f] [-o FILE] FILE",
     "a BASIC program's listing, or with --to-bk the stored form\n"
     "of a listing, as a BK-BIN file loaded at 3052",
     RunBasicCommand},
};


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
        std::istringstream description(WithSystemNames(command.description));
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

// "info, list, ... or diff": a family's subcommands, for its usage errors.
std::string SubcommandList(std::span<const CommandEntry> subcommands)
{
    std::string list;
    for (std::size_t i = 0; i < subcommands.size(); ++i)
        list += std::string(i == 0 ? "" : i + 1 == subcommands.size() ? " or " : ", ") + subcommands[i].name;
    return list;
}

// The usage error of a line whose name (word; none when missing) is not in
// table: the commands', or family's own, which lists its subcommands.
std::string NotFoundError(const CommandEntry *family, std::span<const CommandEntry> table,
                          const std::optional<std::string> &word)
{
    if (!family)
        return word ? "unknown command '" + *word + "'" : "missing command";
    return family->name + (word ? ": unknown subcommand '" + *word + "'" : std::string(": no subcommand given")) + " (" +
           SubcommandList(table) + ")";
}

// The command of table (or the subcommand of family, when given) named
// first in args, run with the rest of them. Before the name only --help and
// --version; the scan stops at the name, whose options are its own.
int RunNamed(const CommandEntry *family, std::span<const CommandEntry> table, const Arguments &args, std::ostream &out,
             std::ostream &err)
{
    const ScannedLine line = ScanOptions(args, {}, true);
    if (line.end != LineEnd::Run)
        return FinishWithoutRunning(line, out, err);
    if (line.files.empty())
        return ReportUsageError(err, NotFoundError(family, table, std::nullopt));
    const CommandEntry *entry = FindCommand(line.files[0], table);
    if (!entry)
        return ReportUsageError(err, NotFoundError(family, table, line.files[0]));
    return RunCommand(*entry, Arguments(line.files.begin() + 1, line.files.end()), out, err);
}

} // namespace

std::span<const CommandEntry> CommandTable()
{
    return kCommands;
}

const CommandEntry *FindCommand(const std::string &name, std::span<const CommandEntry> table)
{
    for (const CommandEntry &entry : table) {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}

int RunCommand(const CommandEntry &entry, const Arguments &args, std::ostream &out, std::ostream &err)
{
    return entry.subcommands ? RunNamed(&entry, entry.subcommands(), args, out, err) : entry.run(args, out, err);
}

int RunBkbin(const Arguments &args, std::ostream &out, std::ostream &err)
{
    return RunNamed(nullptr, CommandTable(), args, out, err);
}

std::string WithSystemNames(std::string_view text)
{
    const std::vector<const disk::DiskSystem *> writable = disk::WritableSystems();
    std::string choices;
    for (std::size_t i = 0; i < writable.size(); ++i)
        choices += std::string(i == 0 ? "" : i + 1 == writable.size() ? " or " : ", ") + writable[i]->writing->optionName +
                   (i == 0 ? " (the default)" : "");
    std::string bootable = disk::BootableSystemNames();
    for (std::size_t at; (at = bootable.find(" and ")) != std::string::npos;)
        bootable.replace(at, 5, ", ");
    const std::pair<std::string_view, std::string> words[] = {
        {"{writable systems}", disk::WritableSystemNames()},
        {"{system values}", disk::WritableSystemOptions("|")},
        {"{system choices}", choices},
        {"{bootable systems}", bootable},
    };
    std::string expanded(text);
    for (const auto &[mark, names] : words)
        for (std::size_t at; (at = expanded.find(mark)) != std::string::npos;)
            expanded.replace(at, mark.size(), names);
    return expanded;
}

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
           "and so does each warning. With FILE -, info reads standard input (at most\n"
           "65558 bytes); convert and set-address refuse it.\n"
           "\n"
           "Commands:\n" +
           CommandLines() +
           "\n"
           "Options:\n" +
           OptionHelpLines() +
           "\n"
           "Exit status:\n"
           " 0  if every file succeeded (info: every file is a valid BK-BIN file),\n"
           " 1  if any file was refused, skipped or failed, or output could not be written,\n"
           " 2  if the command line was wrong; no file was touched then.\n"
           "disk diff, as diff does: 0 the same files, 1 they differ, 2 trouble.\n"
           "\n"
           "Report bugs to: " +
           kBugAddress + "\n";
}

