#pragma once

// bkbin disk on BK hard disks: a logical disk named as IMAGE@N read like any
// floppy image, and info and list over a whole hard disk.

#include "bkbin.h"

#include "disk_image.h"
#include "hard_disk.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>

// An image read with its catalogue.
struct DiskRead {
    disk::DiskImage image{disk::ImageBytes{}};
    disk::DiskCatalogue catalogue;
    FileIdentity identity = {}; // the image file as read: never an output of the same run
};

// The image an operand names (a floppy image, or IMAGE@N), read with its
// catalogue; nothing, having said why, when it cannot be (disk_read_commands.cpp).
std::optional<DiskRead> ReadImage(const std::string &operand, Diagnostics &diagnostics);
// Says what of the catalogue could not be read; true when everything could.
bool ReportLostData(const std::string &image, const disk::DiskCatalogue &catalogue, Diagnostics &diagnostics);

// The logical disk an `IMAGE@N` operand names, read; nothing, having said
// why, when it cannot be. A cut logical disk is read as far as the image goes.
std::optional<DiskRead> ReadNamedLogicalDisk(const std::string &operand, const std::string &path, unsigned number,
                                             Diagnostics &diagnostics);

// The layout of the hard disk at path; nothing for any other file, or one
// that cannot be read (the floppy path then says why).
std::optional<disk::HardDiskLayout> HardDiskAt(const std::string &path);

// disk info on a hard disk: container, geometry and the logical disks.
bool HardDiskInfo(const std::string &path, JsonOutput &json, std::ostream &out, Diagnostics &diagnostics);

// disk list on a whole hard disk: every logical disk's entries, their paths
// prefixed "N/"; show prints an entry as list does for one image.
using EntryShown = std::function<void(const std::string &image, const disk::DiskEntry &entry)>;
bool HardDiskList(const std::string &path, const EntryShown &show, Diagnostics &diagnostics);
