#pragma once

#include "file_layer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

// How writing a whole output ended. Nothing was changed but for Written.
enum class WholeOutput {
    Written,           // the new file is in place
    Exists,            // path holds a file and replacing it was not asked for
    KeptChanging,      // replacing was asked for, but another writer kept changing path
    UntrustedLink,     // path is a link the system's rule on shared directories would not follow
    DanglingElsewhere, // without replace: path is a dangling link to a file in another directory
    WrittenThisRun,    // path holds an output this process put in place, which is never replaced
    IsInput,           // path holds the very file being read, which is never replaced
};

// What a whole output may be written over.
struct WholeOutputRules {
    WholeOutputRules(bool replaceExisting) : replace(replaceExisting) {} // NOLINT: a plain bool reads as replace
    // A file at path may be replaced (and a dangling link to another directory followed).
    bool replace = false;
    // Even with replace, a file this process put in place as the outputs
    // from this index of OutputsPlacedSoFar() on stays.
    std::optional<std::size_t> keepOutputsPlacedSince;
    // The file being read, never replaced whatever else is allowed.
    std::optional<FileIdentity> input;
};

// How it ended, and what the last look at path found.
struct WholeOutputResult {
    WholeOutput ending = WholeOutput::Exists;
    // look.link and look.target: whether a link was followed and to which real path.
    // (What a replacement could not keep is in OutputsPlacedSoFar().)
    OutputLook look;
};

// Writes a new file at path in one go, for outputs whose contents do not
// depend on what the path held: head, then data, go to an OutputFile, which
// is then put in place. Without replace, a file at path is never touched,
// not even one that appears while the new file is being written. With
// replace, whatever path holds once the new file is ready is replaced,
// within the rules. A dangling link at path to a file in another directory
// counts as a file there. Raises EInOutError when the file cannot be written.
WholeOutputResult WriteWholeOutput(const std::string &path, const WholeOutputRules &rules,
                                   std::span<const std::uint8_t> head, std::span<const std::uint8_t> data = {});

// The same, with the contents written by writeContents into the new file.
WholeOutputResult WriteWholeOutputWith(const std::string &path, const WholeOutputRules &rules,
                                       const std::function<void(OutputFile &)> &writeContents);
