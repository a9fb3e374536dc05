#pragma once

// An image as the window holds it: its bytes read whole, what its system's
// reader and the check found, and which file it was read from, so that a
// change made meanwhile by another program is noticed before anything is
// written over it.

#include "disk_image.h"
#include "disk_tree.h"
#include "file_layer.h"
#include "hard_disk.h"

#include <optional>
#include <string>

// Why the window will not change an image.
enum class ReadOnlyReason {
    None,
    SystemNotWritable, // no writer for its system (CSIDOS, RT-11, NORD...)
    Problems,          // the check found inconsistencies: writing could make them worse
    FileNotWritable,   // a read-only file, or a folder or medium that takes no files
};

class DiskDocument {
public:
    // Reads the image at path; throws with the reason when it cannot be read
    // or is no disk image of a system this program knows.
    explicit DiskDocument(std::string path);

    const std::string &Path() const { return path_; }
    const disk::DiskImage &Image() const { return image_; }
    const disk::DiskCatalogue &Catalogue() const { return catalogue_; }
    const DiskTree &Tree() const { return tree_; }
    const FileIdentity &ReadIdentity() const { return identity_; }

    // A hard disk: its logical disks are the top-level directories, named
    // by their numbers; none for a floppy image.
    const std::optional<disk::HardDiskView> &HardDisk() const { return hardDisk_; }
    // The logical disk whose top-level directory the node is, for a hard disk.
    std::optional<std::size_t> LogicalDiskOfNode(std::size_t node) const;

    ReadOnlyReason ReadOnly() const;
    // The file at the path is no longer the one that was read.
    bool ChangedOnDisk() const;

private:
    std::string path_;
    FileIdentity identity_;
    std::optional<disk::HardDiskView> hardDisk_;
    disk::DiskImage image_;
    disk::DiskCatalogue catalogue_;
    DiskTree tree_;
    bool fileTakesEdits_ = true;
};

