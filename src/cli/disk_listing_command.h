#pragma once

// disk list --long: the core's long listing (disk_listing) as lines. The
// same file compares two images' listings for disk diff.

#include "bkbin.h"

#include <ostream>
#include <string>
#include <vector>

// disk list --long IMAGE [DIR]: one line per entry, sorted by path; a whole
// hard disk lists every logical disk's entries under "N/". False when
// something could not be read, having said what.
bool LongList(const std::vector<std::string> &operands, std::ostream &out, Diagnostics &diagnostics);
