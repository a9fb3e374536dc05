#pragma once

// System disks the tests build themselves, for making boot disks from: the
// boot code and the files each system starts from, beside files that must
// not come over. The boot code is a pattern, never a real system's.

#include "disk_test_images.h"

namespace disk_test {

// MK-DOS: MONITOR and the DOS from the first file block on, a driver beside
// them, the shell MC/MC and a file of the user's.
Bytes MkDosSystemDisk(bool withMonitor = true);
// ANDOS: ANDOS.SYS in clusters 2 and 3 (or after a game), the game, and
// boot code after the parameter block.
Bytes AndosSystemDisk(bool systemFirst = true);

} // namespace disk_test
