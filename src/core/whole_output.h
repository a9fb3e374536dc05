#pragma once

#include "file_layer.h"

#include <functional>
#include <string>

// Writes a new file at path in one go, for outputs whose contents do not
// depend on what the path held: the contents go to an OutputFile, which is
// then put in place. Without replace, a file at path is never touched, not
// even one that appears while the new file is being written. With replace,
// whatever path holds once the new file is ready is replaced.
//
// Returns false, having changed nothing, when path holds a file, or a dangling
// link to a file in another directory, and replace was not asked for. Raises
// EInOutError when the file cannot be written, also "File access denied" for
// an untrusted link (file_layer.h).
bool WriteWholeOutput(const std::string &path, bool replace, const std::function<void(OutputFile &)> &writeContents);
