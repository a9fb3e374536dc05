#include "command_table.h"

#include "disk_command.h"
#include "file_commands.h"
#include "unwav_command.h"
#include "wav_command.h"

namespace {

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
     RunInfoCommandLine},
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
     "read BK floppy images (MK-DOS, MicroDOS, ANDOS, RT-11) with its\n"
     "SUBCOMMAND:\n"
     "info [--json] IMAGE... describes each image;\n"
     "list [--json] IMAGE [DIR] shows every file and directory below\n"
     "DIR (the whole disk by default);\n"
     "extract [-f] [-q] [--raw] [-C DIR] IMAGE [PATH...] writes files\n"
     "as BK-BIN files (or raw) under DIR, recreating the directories;\n"
     "check [--json] IMAGE... reports every inconsistency;\n"
     "write MK-DOS and ANDOS images:\n"
     "create [--system mkdos|andos] [--size 800|400] [--label TEXT]\n"
     "[-f] IMAGE makes a blank one;\n"
     "add [-f] [-q] [-a ADDR] [-n NAME] [--dir DIR] IMAGE FILE... puts\n"
     "files on it (a BK-BIN file with its own address);\n"
     "delete [-f] [-q] IMAGE PATH... removes files and empty\n"
     "directories; mkdir IMAGE DIR... makes directories",
     RunDiskCommand},
};

} // namespace

std::span<const CommandEntry> CommandTable()
{
    return kCommands;
}

const CommandEntry *FindCommand(const std::string &name)
{
    for (const CommandEntry &entry : kCommands) {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}
