#pragma once

// The disk subcommands, shared by their files. Each group keeps the table of
// its subcommands beside their code: disk_read_commands.cpp info, list,
// extract and check; disk_write_commands.cpp create, add, delete, mkdir and
// the changes of an entry; disk_listing_command.cpp diff. disk_command.cpp
// holds what all of them share: reading a subcommand's line, and running it
// image by image. Every decision (what is selected, where a file goes, in
// which form, what is wrong, how a disk is changed) is the core's.

#include "bkbin.h"
#include "disk_image.h"
#include "json_text.h"

#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace disk_commands {

// What a disk subcommand's line asks for.
struct DiskOptions {
    JsonForm json = JsonForm::None;
    bool force = false;
    bool quiet = false;
    bool raw = false;
    bool all = false;                     // list: the records the DOS does not show as well
    bool longListing = false;             // list: --long, the stable lines with SHA-1
    bool partial = false;                 // extract: a file cut by the image's end, as far as it goes
    bool recursive = false;               // delete, add: -r
    bool update = false;                  // add: --update
    std::string destination;              // extract: -C
    std::string system;                   // create: --system, "" when not given (mkdos)
    bool boot = false;                    // create: --boot SYSTEM-DISK IMAGE
    std::string label;                    // create: --label
    bool labelGiven = false;              // create: --label, even an empty one
    std::string size = "800";             // create: --size
    std::string addressText = "1000";     // add: -a, checked
    bool addressGiven = false;
    std::string name;                     // add: -n
    std::string directory;                // add: --dir
    std::vector<std::string> operands;
};

// Where one run of a subcommand says what it found and did.
struct DiskRun {
    std::ostream &out;
    JsonOutput &json;
    Diagnostics &diagnostics;
};

// One disk subcommand beside its code: what it takes and what it does. Its
// row in its group's table is {NAME, "", "", RunDisk<ITS DiskSubcommand>}.
struct DiskSubcommand {
    // Its options, bound to options' members.
    std::vector<OptionSpec> (*options)(DiskOptions &options);
    // What its operands must be: a usage error or ""; nullptr when any will
    // do. Asked only when there are some: no operand at all is the option
    // layer's "missing file operand".
    std::string (*operandsFit)(const DiskOptions &options, const Arguments &operands);
    // Its work, once the whole line has been read and found right: the exit status.
    int (*run)(const DiskOptions &options, std::ostream &out, std::ostream &err);
};

// Reads the subcommand's line (its options and operands checked before any
// image is touched), then runs it; a line not to be run ends as every
// command's does.
int RunDiskSubcommand(const DiskSubcommand &subcommand, const Arguments &args, std::ostream &out, std::ostream &err);

template <const DiskSubcommand &subcommand>
int RunDisk(const Arguments &args, std::ostream &out, std::ostream &err)
{
    return RunDiskSubcommand(subcommand, args, out, err);
}

// A subcommand's work on one image; false when something went wrong, having said what.
using ImageWork = bool (*)(const std::string &image, const DiskOptions &options, DiskRun &run);

// Runs work on the images named: every operand, or the first alone (the
// others say what to do with it). Each image on its own: running out of
// memory is said of it alone, and the next one is still read.
int RunOnImages(const DiskOptions &options, std::ostream &out, std::ostream &err, ImageWork work, bool everyOperand);

// The run of a subcommand whose operands are images, each worked on in turn (info, check).
template <ImageWork work>
int OnEachImage(const DiskOptions &options, std::ostream &out, std::ostream &err)
{
    return RunOnImages(options, out, err, work, true);
}

// The run of a subcommand on the image its first operand names.
template <ImageWork work>
int OnTheImage(const DiskOptions &options, std::ostream &out, std::ostream &err)
{
    return RunOnImages(options, out, err, work, false);
}

// --json and --json-lines alone.
std::vector<OptionSpec> JsonOnly(DiskOptions &options);

// The groups' tables, in the order their subcommands are named.
std::span<const CommandEntry> ReadSubcommands();
std::span<const CommandEntry> WriteSubcommands();
std::span<const CommandEntry> ListingSubcommands();

// "path: text", or the text alone for the disk as a whole.
std::string ProblemReason(const disk::DiskProblem &problem);

} // namespace disk_commands
