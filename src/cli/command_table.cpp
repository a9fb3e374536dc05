#include "command_table.h"

#include "file_commands.h"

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
