#pragma once

// The small folder, file and floppy pictures that Qt's widgets carry inside
// the library. The window takes them rather than the style's icons, whose
// search through the desktop's icon theme costs the start more than the
// whole table.

#include <QIcon>

// name: "dirclosed", "file" or "floppy"; the 16, 32 and 128-pixel sizes,
// each read from the library when it is first drawn.
QIcon BuiltInIcon(const char *name);
