#include "usage_text.h"

#include "version.h"

std::string UsageText()
{
    return "Usage: bkbin convert [-a ADDR] [-f] FILE...\n"
           "       bkbin set-address -a ADDR FILE...\n"
           "       bkbin info [--json] FILE...\n"
           "  or:  bkbin wav [-a ADDR] [-n NAME] [-r RATE] [-f] [-q] FILE...\n"
           "  or:  bkbin unwav [-f] [-q] [--json] [--keep-bad] [--channel L|R] FILE.wav...\n"
           "       bkbin --help | --version\n"
           "\n"
           "Works on BK program files: a BK-BIN file is a 16-bit load address and a\n"
           "16-bit length (little-endian) followed by the data.\n"
           "\n"
           "Commands:\n"
           "  convert      turn each NAME.bin into the plain file NAME, and every other\n"
           "               file into a BK-BIN file (extension .bin) loaded at ADDR\n"
           "  set-address  write ADDR as the load address of each BK-BIN file, in place;\n"
           "               files without the .bin extension are skipped\n"
           "  info         describe each file without changing it: header test, load\n"
           "               address, length, end address (first address after the image),\n"
           "               checksum of the data, warnings and known variant layouts\n"
           "  wav          write BASENAME.wav beside each file: the program as the BK-0010\n"
           "               records it on tape; play it from a line output into a real\n"
           "               BK's tape input with the volume near full\n"
           "  unwav        find every program in each tape recording and write it as a\n"
           "               BK-BIN file named after the program, beside the recording\n"
           "\n"
           "Options:\n"
           "  -a, --address ADDR  load address in octal, at most 177777 (convert: 1000)\n"
           "  -f, --force         overwrite existing outputs of convert, wav and unwav\n"
           "      --json          info: one JSON object per file and line;\n"
           "                      unwav: one JSON object per program or problem and line\n"
           "  -n, --name NAME     wav: the name on tape, at most 16 characters\n"
           "                      (Latin, digits, punctuation, Cyrillic); default: the\n"
           "                      file's base name\n"
           "  -r, --rate RATE     wav: samples a second, 22050 to 96000 (44100)\n"
           "  -q, --quiet         wav, unwav: no progress lines\n"
           "      --keep-bad      unwav: write programs whose checksum is wrong too\n"
           "      --channel L|R   unwav: read one channel of a stereo recording\n"
           "                      instead of both mixed\n"
           "  -h, --help          show this text\n"
           "      --version       show the version\n"
           "\n"
           "The steps of convert and set-address are logged on standard output.\n"
           "Exit status: 0 when every file succeeded (info: every file is valid),\n"
           "1 when any file was refused, skipped or failed, 2 for a usage error.\n";
}

std::string VersionText()
{
    return std::string("bkbin ") + kProductVersion + "\n";
}
