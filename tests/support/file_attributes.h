#pragma once

#include <string>

// The attribute word (FileAttr bits) that the protection test sees for the
// file at path, as the output test looks at it; -1 when nothing is there.
int FileGetAttr(const std::string &path);
