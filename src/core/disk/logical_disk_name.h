#pragma once

// How a logical disk of a hard-disk image is named where an image is taken:
// `IMAGE@N`, N counted from 0. A file whose whole name is the operand wins,
// so a real name with '@' in it still means that file.

#include <optional>
#include <string>

namespace disk {

struct ImageOperand {
    std::string path;                      // the image file
    std::optional<unsigned> logicalDisk;   // the logical disk named after '@'
};

ImageOperand SplitImageOperand(const std::string &operand);

// "IMAGE@N", the name SplitImageOperand takes apart.
std::string LogicalDiskOperand(const std::string &path, unsigned number);

} // namespace disk
