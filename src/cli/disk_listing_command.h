#pragma once

// disk list --long and disk diff: the core's long listing (disk_listing) as
// lines, and two images' listings compared.

#include "bkbin.h"

#include <ostream>
#include <string>
#include <vector>

// disk list --long IMAGE [DIR]: one line per entry, sorted by path; a whole
// hard disk lists every logical disk's entries under "N/". False when
// something could not be read, having said what.
bool LongList(const std::vector<std::string> &operands, std::ostream &out, Diagnostics &diagnostics);

// disk diff BEFORE AFTER: what was added, removed or changed, as text or
// JSON. Returns diff's statuses: 0 the same files, 1 they differ, 2 an image
// could not be read whole (nothing of the comparison printed then).
int DiskDiff(const std::vector<std::string> &operands, JsonForm json, std::ostream &out, std::ostream &err);
