#pragma once

// The disk subcommands, shared by their files: disk_command.cpp reads the
// line and runs a subcommand; disk_read_commands.cpp holds info, list,
// extract and check; disk_write_commands.cpp create, add, delete, mkdir and
// the changes of an entry. Every decision (what is selected, where a file
// goes, in which form, what is wrong, how a disk is changed) is the core's.

#include "bkbin.h"
#include "disk_edit.h"
#include "json_text.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace disk_commands {

enum class Subcommand {
    Info, List, Extract, Check, Create, Add, Delete, MakeDirectory, Rename, SetAddress, Protect, Unprotect, Diff
};

// What a disk subcommand's line asks for.
struct DiskOptions {
    Subcommand subcommand = Subcommand::Info;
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
    bool labelGiven = false;              // create: --label, even an empty one
    std::string size = "800";             // create: --size
    disk::BlankImageRequest blank;        // create, from --system, --size and --label
    std::string addressText = "1000";     // add: -a, checked
    bool addressGiven = false;
    std::optional<std::uint16_t> address; // add: -a once checked
    std::string name;                     // add: -n
    std::string directory;                // add: --dir
    std::vector<std::string> operands;
};

// "path: text", or the text alone for the disk as a whole.
std::string ProblemReason(const disk::DiskProblem &problem);

bool Info(const std::string &path, std::ostream &out, JsonOutput &json, Diagnostics &diagnostics);
bool List(const DiskOptions &options, std::ostream &out, JsonOutput &json, Diagnostics &diagnostics);
bool Extract(const DiskOptions &options, Diagnostics &diagnostics);
bool Check(const std::string &path, std::ostream &out, JsonOutput &json, Diagnostics &diagnostics);

bool Create(const DiskOptions &options, Diagnostics &diagnostics);
bool Add(const DiskOptions &options, Diagnostics &diagnostics);
bool Delete(const DiskOptions &options, Diagnostics &diagnostics);
// Making directories: one step a name.
bool EditNames(const DiskOptions &options, disk::EditStepKind kind, const char *verb, Diagnostics &diagnostics);
// rename, set-address, protect and unprotect: one change of an entry each.
bool ChangeEntries(const DiskOptions &options, Diagnostics &diagnostics);

} // namespace disk_commands
