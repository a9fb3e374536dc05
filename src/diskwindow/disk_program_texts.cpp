#include "disk_program_texts.h"

#include "version.h"

std::string DiskProgramHelpText()
{
    return "Usage: tresmolvadin-disk [IMAGE]...\n"
           "  or:  tresmolvadin-disk OPTION\n"
           "Browse and change BK floppy disk images in a window.\n"
           "\n"
           "Each IMAGE opens in a window of its own; with none, one empty window opens.\n"
           "MK-DOS and ANDOS disks can be changed: files added, extracted and\n"
           "deleted, folders made; MicroDOS and RT-11 disks, and disks on which the\n"
           "check finds problems, are only read. Every change is one whole write of\n"
           "the image file.\n"
           "Every argument is an image name; an image named --help is given as ./--help.\n"
           "\n"
           "      --help     display this help and exit\n"
           "      --version  output version information and exit\n"
           "\n"
           "Report bugs to: tresmolvadin@example.invalid\n";
}

std::string DiskProgramVersionText()
{
    return std::string("tresmolvadin-disk (Tresmolvadin) ") + kFileVersion + "\n"
           + "Product version " + kProductVersion + "\n"
           + "Copyright (C) 2026 the Tresmolvadin developers.\n"
             "License MIT: <https://opensource.org/licenses/MIT>.\n"
             "This is free software: you are free to change and redistribute it.\n"
             "There is NO WARRANTY, to the extent permitted by law.\n";
}
