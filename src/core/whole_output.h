#pragma once

#include "file_layer.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

// How writing a whole output ended.
enum class WholeOutput {
    Written,       // the new file is in place
    Exists,        // path holds a file and replacing it was not asked for; nothing changed
    KeptChanging,  // replacing was asked for, but another writer kept changing path; nothing changed
};

// Writes a new file at path in one go, for outputs whose contents do not
// depend on what the path held: head, then data, go to an OutputFile, which
// is then put in place. Without replace, a file at path is never touched,
// not even one that appears while the new file is being written. With
// replace, whatever path holds once the new file is ready is replaced.
// A dangling link at path to a file in another directory counts as a file
// there (Exists without replace). Raises EInOutError when the file cannot be
// written, also "File access denied" for an untrusted link (file_layer.h).
WholeOutput WriteWholeOutput(const std::string &path, bool replace, std::span<const std::uint8_t> head,
                             std::span<const std::uint8_t> data = {});

// The same, with the contents written by writeContents into the new file.
WholeOutput WriteWholeOutputWith(const std::string &path, bool replace,
                                 const std::function<void(OutputFile &)> &writeContents);
